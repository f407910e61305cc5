import { describe, expect, it } from "vitest";
import { kpi } from "../../testing/workspace-fixtures";
import type { FetchLogItem } from "../../store/types";
import { isDue, scheduleAnchor } from "./due";

const at = (d: number, h: number, m = 0, s = 0, ms = 0) => new Date(2026, 5, d, h, m, s, ms);

describe("isDue", () => {
  it.each([
    ["0 9 * * *", at(15, 9, 0, 5), at(16, 8, 59, 59), false],
    ["0 9 * * *", at(15, 9, 0, 5), at(16, 9), true],
    // A run stamped exactly at the occurrence uses it up.
    ["0 9 * * *", at(16, 9), at(16, 9, 0, 30), false],
    ["0 9 * * *", at(16, 9), at(17, 9), true],
    ["0 9 * * *", at(16, 8, 59, 59, 999), at(16, 9), true],
    ["0 * * * *", at(16, 10, 15), at(16, 10, 59, 59), false],
    ["0 * * * *", at(16, 10, 15), at(16, 11), true],
    // Missed occurrences while closed: due once.
    ["0 9 * * *", at(1, 9), at(16, 12), true],
    [" 0 9 * * * ", at(15, 10), at(16, 9), true],
    ["30 0 9 * * *", at(16, 9), at(16, 9, 0, 30), true],
    ["not cron", at(15, 9), at(16, 12), false],
    ["0 9 * * * * *", at(15, 9), at(16, 12), false],
    ["", at(15, 9), at(16, 12), false],
  ])("%j anchored %s at %s: %s", (expression, anchor, now, due) => {
    expect(isDue(expression, anchor, now)).toBe(due);
  });

  it("is never due for an unreadable anchor", () => {
    expect(isDue("* * * * *", "yesterday", at(16, 12))).toBe(false);
  });
});

describe("scheduleAnchor", () => {
  const item = (kpiId: string, timestamp: string, success: boolean) =>
    ({ kpiId, timestamp, success }) as FetchLogItem;
  const log = [
    item("other", "2026-06-16T10:00:00.000Z", true),
    item("k", "2026-06-16T09:00:00.000Z", false),
    item("k", "2026-06-15T09:00:00.000Z", true),
    null as unknown as FetchLogItem,
  ];

  it.each([
    [
      "the served mark, over a newer log item",
      "k",
      "2026-06-16T08:59:55.000Z",
      "2026-06-16T08:59:55.000Z",
    ],
    ["without a mark, the newest item whatever its outcome", "k", null, "2026-06-16T09:00:00.000Z"],
    ["without a mark or an item, the creation", "new", null, "2026-06-01T10:15:00.000Z"],
  ])("takes %s", (_, id, mark, expected) => {
    const served = new Map(mark ? [[id, new Date(mark)]] : []);
    const k = kpi(id, { createdAt: "2026-06-01T10:15:00.000Z" });
    expect(scheduleAnchor(k, served, log).toISOString()).toBe(expected);
  });
});
