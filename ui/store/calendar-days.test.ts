import { describe, expect, it } from "vitest";
import { dayKeyOfNumber, dayNumberOf, dayNumberOfText, parseLocalDate } from "./calendar-days";

describe("day numbers", () => {
  it.each([
    "2026-03-29",
    "2024-02-29",
    "2026-02-30",
    "2026-12-31",
    "2026-12-32",
    "2026-13-01",
    "2026-01-00",
    "2026-00-15",
    "0050-06-15",
    "0150-06-15",
    "9999-12-31",
    "2026-03-29T18:00",
    "soon",
  ])("read %s as the date it parses to", (text) => {
    const slow = dayNumberOf(parseLocalDate(text));
    expect(Object.is(dayNumberOfText(text), slow)).toBe(true);
  });

  it("give back the key they were counted from", () => {
    for (const key of ["1970-01-01", "2024-02-29", "2026-03-29", "2026-10-25", "0150-06-15"]) {
      expect(dayKeyOfNumber(dayNumberOfText(key))).toBe(key);
    }
    expect(dayNumberOfText("2026-03-30") - dayNumberOfText("2026-03-28")).toBe(2);
  });
});
