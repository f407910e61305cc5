import { describe, expect, it } from "vitest";
import {
  formatLocalDate,
  listDateTokens,
  resolveDateTokens,
  resolveHeaderTokens,
} from "./date-tokens";

// Before any date below is made: the cases cross Berlin's daylight-saving changes.
process.env.TZ = "Europe/Berlin";

const at = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min);

function tokensAt(instant: Date): Record<string, string> {
  return Object.fromEntries(listDateTokens(instant).map((t) => [t.name, t.resolved]));
}

describe("date tokens", () => {
  it.each([
    // 31 March of a leap year: last month ends on the 29th.
    [
      at(2024, 3, 31),
      {
        firstDayOfLastMonth: "2024-02-01",
        lastDayOfLastMonth: "2024-02-29",
        lastDayOfMonth: "2024-03-31",
        lastDayOfQuarter: "2024-03-31",
      },
    ],
    // 1 January, just after midnight: everything of last month lies in the year before.
    [
      at(2026, 1, 1, 0, 5),
      {
        today: "2026-01-01",
        yesterday: "2025-12-31",
        firstDayOfLastMonth: "2025-12-01",
        last30DaysAgo: "2025-12-02",
        firstDayOfYear: "2026-01-01",
        lastDayOfYear: "2026-12-31",
      },
    ],
    [
      at(2026, 5, 15),
      {
        firstDayOfQuarter: "2026-04-01",
        lastDayOfQuarter: "2026-06-30",
        last7DaysAgo: "2026-05-08",
        last28DaysAgo: "2026-04-17",
      },
    ],
    [
      at(2026, 12, 31, 23, 59),
      {
        today: "2026-12-31",
        firstDayOfQuarter: "2026-10-01",
        lastDayOfQuarter: "2026-12-31",
        lastDayOfMonth: "2026-12-31",
      },
    ],
    // The day after the spring change (29 March 2026): 23-hour days shift nothing.
    [
      at(2026, 3, 30, 0, 30),
      { today: "2026-03-30", yesterday: "2026-03-29", last7DaysAgo: "2026-03-23" },
    ],
    // The day after the autumn change (25 October 2026).
    [at(2026, 10, 26, 23, 30), { yesterday: "2026-10-25", last30DaysAgo: "2026-09-26" }],
  ])("at %s", (instant, expected) => {
    expect(tokensAt(instant)).toMatchObject(expected);
  });

  it("lists all fifteen in table order with their description keys", () => {
    const list = listDateTokens(at(2026, 5, 15));
    expect(list.map((t) => t.name)).toEqual([
      "today",
      "yesterday",
      "last7DaysAgo",
      "last28DaysAgo",
      "last30DaysAgo",
      "firstDayOfMonth",
      "lastDayOfMonth",
      "firstDayOfLastMonth",
      "lastDayOfLastMonth",
      "firstDayOfQuarter",
      "lastDayOfQuarter",
      "firstDayOfYear",
      "lastDayOfYear",
      "now",
      "nowUnix",
    ]);
    expect(list[0].descriptionKey).toBe("kpi:tokens.today");
  });

  it("writes now with milliseconds and Z, nowUnix without a fraction", () => {
    const instant = new Date(Date.UTC(2026, 4, 15, 10, 20, 30, 456));
    expect(tokensAt(instant)).toMatchObject({
      now: "2026-05-15T10:20:30.456Z",
      nowUnix: "1778840430",
    });
  });

  it.each([
    ["from={{today}}&to={{ yesterday }}", "from=2026-05-15&to=2026-05-14"],
    ["{{today}}{{today}}", "2026-05-152026-05-15"],
    ["{{{today}}", "{2026-05-15"],
    [
      "{{Today}} {{unknown}} {{constructor}} {{ 1x }}",
      "{{Today}} {{unknown}} {{constructor}} {{ 1x }}",
    ],
    ["no tokens", "no tokens"],
  ])("resolves %j", (text, expected) => {
    expect(resolveDateTokens(text, at(2026, 5, 15))).toBe(expected);
  });

  it("resolves header values with one instant and leaves names alone", () => {
    const instant = at(2026, 5, 15);
    expect(resolveHeaderTokens({ "X-{{today}}": "{{today}}" }, instant)).toEqual({
      "X-{{today}}": "2026-05-15",
    });
  });

  it("formats a local date with leading zeros", () => {
    expect(formatLocalDate(at(987, 1, 2))).toBe("0987-01-02");
  });
});
