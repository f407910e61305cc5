import { afterEach, describe, expect, it, vi } from "vitest";

vi.hoisted(() => {
  process.env.TZ = "Europe/Berlin";
});

import { computeDelta, computeStatus, computeTrend, statusStyle } from "./kpi-status";
import type { HistoryPoint } from "./types";

function today(year: number, month: number, day: number): void {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(year, month - 1, day, 10));
}

afterEach(() => vi.useRealTimers());

describe("computeStatus", () => {
  it.each([
    // Snapshot, target 100: the ideal is 100; both band bounds are inclusive.
    ["up", 100, "on-track"],
    ["up", 150, "on-track"],
    ["up", 90, "at-risk"],
    ["up", 89.99, "off-track"],
    ["up", NaN, "off-track"],
    ["down", 100, "on-track"],
    ["down", 50, "on-track"],
    ["down", 110, "at-risk"],
    ["down", 110.01, "off-track"],
    ["down", NaN, "off-track"],
    ["sideways", 110, "at-risk"],
  ])("%s rates %d against an ideal of 100 %s", (direction, value, status) => {
    expect(computeStatus(value, 100, direction, "year", null, null, "snapshot")).toBe(status);
  });

  it.each([
    ["up", 0, "on-track"],
    ["up", 5, "on-track"],
    ["up", -0.01, "off-track"],
    ["down", 0, "on-track"],
    ["down", -3, "on-track"],
    ["down", 0.01, "off-track"],
  ])("with an ideal of 0 (first day of the window) %s rates %d %s", (direction, value, status) => {
    today(2026, 5, 1);
    expect(computeStatus(value, 300, direction, "month")).toBe(status);
    // A target of 0 gives the same ideal on every day.
    today(2026, 5, 20);
    expect(computeStatus(value, 0, direction, "month")).toBe(status);
  });

  it("rates at the given date, by default at today", () => {
    today(2026, 4, 16); // 30-day month, target 300: ideal 150 today, 100 on the 11th
    expect(computeStatus(120, 300, "up", "month")).toBe("off-track");
    expect(computeStatus(120, 300, "up", "month", null, null, "cumulative", "2026-04-11")).toBe(
      "on-track",
    );
  });

  it("treats unknown periods as the year and unknown kinds as cumulative", () => {
    today(2026, 7, 2); // day 183 of 365: ideal 182/365 of the target
    const ideal = (365 * 182) / 365;
    expect(computeStatus(ideal, 365, "up", "fortnight", null, null, "average")).toBe("on-track");
    expect(computeStatus(ideal - 0.01, 365, "up", "fortnight", null, null, "average")).toBe(
      "at-risk",
    );
  });
});

describe("computeTrend", () => {
  const times = (value: number, n: number) => Array<number>(n).fill(value);

  it.each([
    ["13 values", times(1, 13), 0],
    ["1 x 7 then 2 x 7", [...times(1, 7), ...times(2, 7)], 100],
    ["only the last 14 count", [...times(50, 5), ...times(2, 7), ...times(1, 7)], -50],
    ["a previous mean of 0", [...times(0, 7), ...times(5, 7)], 0],
    ["a negative previous mean turns the sign", [...times(-2, 7), ...times(-1, 7)], -50],
  ])("%s gives %d", (_, values, trend) => {
    expect(computeTrend(values)).toBeCloseTo(trend, 9);
  });
});

describe("computeDelta", () => {
  const points = (...entries: [string, number][]): HistoryPoint[] =>
    entries.map(([date, value]) => ({ date, value }));

  it.each([
    ["1st, 5th, 8th", points(["2026-05-01", 10], ["2026-05-05", 20], ["2026-05-08", 15]), 10],
    ["3rd and 8th", points(["2026-05-03", 10], ["2026-05-08", 15]), null],
    ["one point", points(["2026-05-01", 10]), null],
    // 29 March is a clock change: still exactly 7 calendar days.
    ["across a time change", points(["2026-03-22", 4], ["2026-03-29", 6]), 4],
    ["across a year", points(["2025-12-28", 4], ["2026-01-02", 5], ["2026-01-04", 6]), 4],
    [
      "days before a missing one",
      points(["2026-04-29", 3], ["2026-04-30", 4], ["2026-05-02", 5], ["2026-05-08", 6]),
      4,
    ],
  ])("with points of the %s takes the reference value %s", (_, history, reference) => {
    const delta = computeDelta(history, 7, "up");
    if (reference === null) expect(delta).toBeNull();
    else expect(delta?.delta).toBe(history[history.length - 1].value - reference);
  });

  it("gives no change when the reference would be the newest point itself", () => {
    expect(computeDelta(points(["2026-05-01", 1], ["2026-05-08", 2]), 0, "up")).toBeNull();
  });

  it.each([
    [10, 15, "up", { delta: 5, percent: 50, isGood: true }],
    [10, 5, "up", { delta: -5, percent: -50, isGood: false }],
    [10, 5, "down", { delta: -5, percent: -50, isGood: true }],
    [10, 15, "down", { delta: 5, percent: 50, isGood: false }],
    [10, 10, "up", { delta: 0, percent: 0, isGood: true }],
    [10, 10, "down", { delta: 0, percent: 0, isGood: true }],
    [-20, -10, "up", { delta: 10, percent: 50, isGood: true }],
    [0, 7, "up", { delta: 7, percent: 0, isGood: true }],
  ])("from %d to %d, direction %s", (from, to, direction, expected) => {
    const delta = computeDelta(points(["2026-05-01", from], ["2026-05-08", to]), 7, direction);
    expect(delta).toEqual(expected);
  });
});

describe("statusStyle", () => {
  it.each([
    [
      "on-track",
      { bg: "bg-emerald/20", text: "text-emerald", glow: "glow-green", dot: "bg-emerald" },
    ],
    ["at-risk", { bg: "bg-amber/20", text: "text-amber", glow: "glow-amber", dot: "bg-amber" }],
    ["off-track", { bg: "bg-red/20", text: "text-red", glow: "glow-red", dot: "bg-red" }],
    ["broken", { bg: "bg-red/20", text: "text-red", glow: "glow-red", dot: "bg-red" }],
    ["unknown", null],
    ["toString", null],
  ])("%s", (status, style) => {
    expect(statusStyle(status)).toEqual(style);
  });
});
