import { describe, expect, it } from "vitest";
import {
  dayKeyOf,
  dayKeyOfNumber,
  dayNumberOf,
  dayNumberOfText,
  isDayKey,
  parseLocalDate,
} from "./calendar-days";

const keyOrNull = (date: Date) => (Number.isNaN(date.getTime()) ? null : dayKeyOf(date));

describe("day keys", () => {
  it.each([
    ["2025-03-31", true],
    ["2024-02-29", true],
    ["2000-02-29", true],
    ["0050-06-15", true],
    ["9999-12-31", true],
    ["2025-02-29", false],
    ["2025-02-30", false],
    ["1900-02-29", false],
    ["2025-04-31", false],
    ["2025-13-01", false],
    ["2025-99-01", false],
    ["2025-00-10", false],
    ["2025-01-00", false],
    ["2025-01-32", false],
  ])("%s names a real day: %s, and is never read as another day", (key, real) => {
    expect(isDayKey(key)).toBe(real);
    expect(keyOrNull(parseLocalDate(key))).toBe(real ? key : null);
    expect(Number.isNaN(dayNumberOfText(key))).toBe(!real);
  });

  it("are only the YYYY-MM-DD form", () => {
    for (const text of ["2025-3-01", "2025-03-01T00:00", " 2025-03-01", "", "soon"]) {
      expect(isDayKey(text)).toBe(false);
    }
  });
});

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
