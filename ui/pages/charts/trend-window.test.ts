import { describe, expect, it } from "vitest";
import { dayKeyOf } from "../../store/calendar-days";
import { enrichedKpi } from "../../testing/enriched-kpi";
import { buildSparklinePoints } from "./chart-points";
import { labelInterval, trendWindow, valueTicks } from "./trend-window";

const day = (key: string) => {
  const [y, m, d] = key.split("-").map(Number);
  return new Date(y, m - 1, d);
};

describe("trend window", () => {
  const today = new Date(2026, 4, 20, 15, 30);
  it.each([
    // days, period start, period end, first, last
    [7, "2026-01-01", "2026-12-31", "2026-05-14", "2026-05-20"],
    [90, "2026-05-01", "2026-05-31", "2026-05-01", "2026-05-20"],
    [30, "2026-05-20", "2026-06-30", "2026-05-20", "2026-05-20"],
    [30, "2026-01-01", "2026-05-10", "2026-04-21", "2026-05-10"],
  ])("%i days in %s…%s runs %s to %s", (days, start, end, first, last) => {
    const window = trendWindow(days, { start: day(start), end: day(end) }, today);
    expect([dayKeyOf(window.first), dayKeyOf(window.last)]).toEqual([first, last]);
  });

  it("is empty for a period that ended before the range began", () => {
    const { first, last } = trendWindow(
      7,
      { start: day("2026-01-01"), end: day("2026-02-01") },
      today,
    );
    const points = buildSparklinePoints(enrichedKpi("k"), first, last, (d) => d);
    expect(points).toEqual([]);
  });

  it.each([
    [3, 0],
    [6, 0],
    [7, 1],
    [30, 4],
    [90, 12],
  ])("%i points show every label after skipping %i", (count, skipped) => {
    expect(labelInterval(count)).toBe(skipped);
  });
});

describe("value axis", () => {
  it.each([
    ["a large maximum", [null, 85000, 101739.13], [0, 20000, 40000, 60000, 80000, 100000, 120000]],
    ["percentages", [12, 100, 64.5], [0, 20, 40, 60, 80, 100]],
    ["fractions", [0.05, 0.3], [0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3]],
    ["a negative value", [-30, 45], [-40, -20, 0, 20, 40, 60]],
    ["zeros only", [0, null, 0], [0, 0.2, 0.4, 0.6, 0.8, 1]],
    ["nothing readable", [null, NaN, Infinity], [0, 0.2, 0.4, 0.6, 0.8, 1]],
  ])("for %s marks %j", (_, values, ticks) => {
    expect(valueTicks(values)).toEqual(ticks);
  });

  it("starts at 0 or below and reaches the largest value with round marks only", () => {
    for (const largest of [0.7, 3, 17, 99.99, 101739.13, 2.5e7]) {
      const ticks = valueTicks([largest / 3, largest]);
      expect(ticks[0]).toBe(0);
      expect(ticks.at(-1)).toBeGreaterThanOrEqual(largest);
      expect(ticks.at(-2)).toBeLessThan(largest);
      expect(ticks.length).toBeLessThanOrEqual(11);
      // Written plainly, with no digits of float noise.
      for (const tick of ticks) expect(String(tick)).toMatch(/^\d{1,8}(\.\d{1,2})?$/);
    }
  });
});

describe("chart points", () => {
  it("take one point per local day, with the day's value and the ideal to two decimals", () => {
    const cumulative = enrichedKpi("k", {
      metricKind: "cumulative",
      period: "custom",
      periodStart: "2026-03-01",
      periodEnd: "2026-03-31",
      target: 10,
      history: [
        { date: "2026-03-28", value: 4 },
        { date: "2026-03-30", value: 7 },
      ],
    });
    // Spans the end of daylight-saving time in most zones that have it.
    const points = buildSparklinePoints(
      cumulative,
      day("2026-03-28"),
      day("2026-03-31"),
      (d) => `L${d}`,
    );
    expect(points).toEqual([
      { date: "2026-03-28", label: "L2026-03-28", value: 4, ideal: 8.71 },
      { date: "2026-03-29", label: "L2026-03-29", value: null, ideal: 9.03 },
      { date: "2026-03-30", label: "L2026-03-30", value: 7, ideal: 9.35 },
      { date: "2026-03-31", label: "L2026-03-31", value: null, ideal: 9.68 },
    ]);
  });
});
