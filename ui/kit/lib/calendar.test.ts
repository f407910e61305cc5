import { describe, expect, it, vi } from "vitest";

// Month grids must not slip a day across a daylight-saving change, so this file runs in a
// zone that has them, whatever the machine's own zone is.
vi.hoisted(() => {
  process.env.TZ = "Europe/Berlin";
});

import { addMonths, dayKey, monthGrid, monthOf, parseDayKey } from "./calendar";

function isSequence(days: string[]): boolean {
  return days.every((day, i) => {
    if (i === 0) return true;
    const previous = parseDayKey(days[i - 1]);
    const next = new Date(previous.getFullYear(), previous.getMonth(), previous.getDate() + 1);
    return dayKey(next) === day;
  });
}

describe("monthGrid in Europe/Berlin", () => {
  it("runs in a zone with daylight-saving changes", () => {
    expect(new Date(2026, 0, 15).getTimezoneOffset()).toBe(-60);
    expect(new Date(2026, 6, 15).getTimezoneOffset()).toBe(-120);
  });

  it.each([
    // February 2026: the 1st is a Sunday.
    [{ year: 2026, month: 1 }, "2026-01-26", "2026-03-08"],
    // June 2026: the 1st is a Monday.
    [{ year: 2026, month: 5 }, "2026-06-01", "2026-07-12"],
    // Clocks go forward on 29 March 2026 and back on 25 October 2026.
    [{ year: 2026, month: 2 }, "2026-02-23", "2026-04-05"],
    [{ year: 2026, month: 9 }, "2026-09-28", "2026-11-08"],
    // Clocks go back on 27 October 2024, a grid reaching into November.
    [{ year: 2024, month: 9 }, "2024-09-30", "2024-11-10"],
  ])("%j shows 42 consecutive days from %s to %s", (month, first, last) => {
    const days = monthGrid(month);
    expect(days).toHaveLength(42);
    expect(days[0]).toBe(first);
    expect(days[41]).toBe(last);
    expect(new Set(days).size).toBe(42);
    expect(isSequence(days)).toBe(true);
    expect(parseDayKey(days[0]).getDay()).toBe(1);
  });

  it("keeps both days around each change, each at local midnight", () => {
    const march = monthGrid({ year: 2026, month: 2 });
    expect(march).toContain("2026-03-29");
    expect(march).toContain("2026-03-30");
    const october = monthGrid({ year: 2026, month: 9 });
    expect(october.filter((day) => day === "2026-10-25")).toHaveLength(1);
    expect(parseDayKey("2026-10-25").getHours()).toBe(0);
    expect(parseDayKey("2026-03-29").getHours()).toBe(0);
  });
});

describe("month arithmetic", () => {
  it.each([
    [{ year: 2026, month: 0 }, -1, { year: 2025, month: 11 }],
    [{ year: 2026, month: 11 }, 1, { year: 2027, month: 0 }],
    [{ year: 2026, month: 5 }, -18, { year: 2024, month: 11 }],
  ])("%j moved by %i is %j", (from, delta, expected) => {
    expect(addMonths(from, delta)).toEqual(expected);
  });

  it("reads the month of a day and writes days back unchanged", () => {
    expect(monthOf("2026-12-14")).toEqual({ year: 2026, month: 11 });
    expect(dayKey(parseDayKey("2026-03-29"))).toBe("2026-03-29");
  });
});
