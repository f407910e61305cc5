import { afterEach, describe, expect, it, vi } from "vitest";

// Day counts must not slip across a daylight-saving change, so this file runs in a zone
// that has them, whatever the machine's own zone is.
vi.hoisted(() => {
  process.env.TZ = "Europe/Berlin";
});

import { daysBetween, parseLocalDate, todayKey } from "./calendar-days";
import { idealToday, idealValueAt, periodRange } from "./kpi-period";

function today(year: number, month: number, day: number, hour = 10, minute = 0): void {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(year, month - 1, day, hour, minute));
}

const key = (date: Date) => date.toLocaleDateString("sv-SE");

afterEach(() => vi.useRealTimers());

describe("calendar days", () => {
  it("runs in a zone with daylight-saving changes", () => {
    expect(new Date(2026, 0, 15).getTimezoneOffset()).toBe(-60);
    expect(new Date(2026, 6, 15).getTimezoneOffset()).toBe(-120);
  });

  it("reads a day key as local midnight, a timestamp as its instant, a Date as it is", () => {
    const day = parseLocalDate("2026-03-29");
    expect([day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()]).toEqual([
      2026, 2, 29, 0,
    ]);
    expect(parseLocalDate("2026-03-29T10:15:00.000Z").getTime()).toBe(
      Date.UTC(2026, 2, 29, 10, 15),
    );
    const given = new Date(2026, 0, 1, 13);
    expect(parseLocalDate(given)).toBe(given);
  });

  it.each([
    ["2026-03-28", "2026-03-30", 2],
    ["2026-10-24", "2026-10-26", 2],
    ["2026-03-30", "2026-03-28", -2],
    ["2025-12-31", "2026-01-01", 1],
    ["2024-02-28", "2024-03-01", 2],
  ])("counts calendar days from %s to %s across time changes", (a, b, days) => {
    expect(daysBetween(parseLocalDate(a), parseLocalDate(b))).toBe(days);
  });

  it("ignores the time of day", () => {
    expect(daysBetween(new Date(2026, 2, 28, 23, 59), new Date(2026, 2, 30, 0, 1))).toBe(2);
  });

  it.each([
    [23, 59, "2026-05-15"],
    [0, 0, "2026-05-15"],
  ])("gives today's local day at %i:%i", (hour, minute, expected) => {
    today(2026, 5, 15, hour, minute);
    expect(todayKey()).toBe(expected);
  });
});

describe("periodRange", () => {
  it.each([
    ["month", "2026-05-15", "2026-05-01", "2026-05-31", 31],
    ["quarter", "2026-05-15", "2026-04-01", "2026-06-30", 91],
    ["quarter", "2026-01-01", "2026-01-01", "2026-03-31", 90],
    ["quarter", "2026-12-31", "2026-10-01", "2026-12-31", 92],
    ["year", "2026-05-15", "2026-01-01", "2026-12-31", 365],
    ["year", "2024-05-15", "2024-01-01", "2024-12-31", 366],
    ["month", "2024-02-10", "2024-02-01", "2024-02-29", 29],
    ["month", "2026-03-15", "2026-03-01", "2026-03-31", 31],
    ["month", "2026-10-15", "2026-10-01", "2026-10-31", 31],
    ["weekly", "2026-05-15", "2026-01-01", "2026-12-31", 365],
  ])("%s around %s runs from %s to %s (%i days)", (period, now, start, end, total) => {
    const [y, m, d] = now.split("-").map(Number);
    today(y, m, d);
    const range = periodRange(period);
    expect([key(range.start), key(range.end), range.totalDays]).toEqual([start, end, total]);
    expect(range.start.getHours()).toBe(0);
  });

  it.each([
    ["2026-02-01", "2026-02-10", "2026-02-01", "2026-02-10", 10],
    ["2026-03-01", "2026-04-30", "2026-03-01", "2026-04-30", 61],
    ["2026-02-01", undefined, "2026-01-01", "2026-12-31", 365],
    [undefined, "2026-02-01", "2026-01-01", "2026-12-31", 365],
    ["", "2026-02-01", "2026-01-01", "2026-12-31", 365],
    ["2026-02-10", "2026-02-01", "2026-02-10", "2026-02-01", 1],
  ])("custom %s to %s is %s to %s (%i days)", (from, to, start, end, total) => {
    today(2026, 5, 15);
    const range = periodRange("custom", from, to);
    expect([key(range.start), key(range.end), range.totalDays]).toEqual([start, end, total]);
  });

  it("defaults to the year", () => {
    today(2026, 5, 15);
    expect(periodRange().totalDays).toBe(365);
  });
});

describe("idealValueAt", () => {
  it.each([
    // A 30-day month, target 300: 10 per day, 0 on the first day, full only after the last.
    ["2026-04-01", 0],
    ["2026-04-02", 10],
    ["2026-04-30", 290],
    ["2026-03-20", 0],
    ["2026-05-01", 300],
    ["2027-01-01", 300],
  ])("cumulative monthly, target 300, on %s is %d", (date, ideal) => {
    today(2026, 4, 16);
    expect(idealValueAt(date, 300, "month")).toBeCloseTo(ideal, 9);
  });

  it.each([
    // 29 March 2026 and 25 October 2026 are the Berlin clock changes.
    ["month", "2026-03-15", "2026-03-30", 290],
    ["month", "2026-03-15", new Date(2026, 2, 30, 23, 30), 290],
    ["month", "2026-10-10", "2026-10-26", 250],
    ["quarter", "2026-02-10", "2026-03-31", 89 * (310 / 90)],
    ["year", "2026-06-01", "2026-12-31", 364 * (310 / 365)],
  ])("%s window around %s rates %s with whole days elapsed", (period, now, date, ideal) => {
    const [y, m, d] = (now as string).split("-").map(Number);
    today(y, m, d);
    expect(idealValueAt(date, 310, period)).toBeCloseTo(ideal, 9);
  });

  it.each([
    ["2026-02-01", 0],
    ["2026-02-06", 50],
    ["2026-02-10", 90],
    ["2026-02-11", 100],
    ["2026-06-01", 100],
  ])("custom 1-10 February, target 100, on %s is %d", (date, ideal) => {
    today(2026, 5, 15);
    expect(idealValueAt(date, 100, "custom", "2026-02-01", "2026-02-10")).toBeCloseTo(ideal, 9);
  });

  it("uses the window around today, not around the rated date", () => {
    today(2026, 5, 16);
    // A value of last month for a monthly KPI lies before this month's window.
    expect(idealValueAt("2026-04-30", 310, "month")).toBe(0);
  });

  it.each(["2025-01-01", "2026-05-16", "2030-12-31"])("snapshot is the target on %s", (date) => {
    today(2026, 5, 16);
    expect(idealValueAt(date, 300, "month", undefined, undefined, "snapshot")).toBe(300);
  });

  it("idealToday is the ideal of today's key", () => {
    today(2026, 4, 16, 23, 59);
    expect(idealToday(300, "month")).toBeCloseTo(150, 9);
    expect(idealToday(300, "month", null, null, "snapshot")).toBe(300);
  });
});
