import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MAX_CHART_DAYS, periodSeries, seriesPoints, type ChartKpi } from "./chart-points";

const label = (day: string) => `${Number(day.slice(8))}/${Number(day.slice(5, 7))}`;

const periodPoints = (kpi: ChartKpi, formatLabel: (day: string) => string) =>
  seriesPoints(periodSeries(kpi), formatLabel);

function chart(fields: Partial<ChartKpi>): ChartKpi {
  return { target: 310, period: "month", metricKind: "cumulative", history: [], ...fields };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 15, 12));
});
afterEach(() => vi.useRealTimers());

describe("periodSeries", () => {
  it("gives one point per day of the period with the ideal pace and the day's latest value", () => {
    const points = periodPoints(
      chart({
        history: [
          { date: "2026-02-28", value: 7 },
          { date: "2026-03-02", value: 20 },
          { date: "2026-03-02T18:00", value: 25 },
          { date: "2026-03-03", value: NaN },
          // Not a day key: never a day's value, though the platform would read it as one.
          { date: "2026-3-04", value: 99 },
        ],
      }),
      label,
    );
    // March across the change to summer time: 31 days, none skipped or repeated.
    expect(points).toHaveLength(31);
    expect(points.slice(0, 3)).toEqual([
      { date: "2026-03-01", label: "1/3", value: null, ideal: 0 },
      { date: "2026-03-02", label: "2/3", value: 25, ideal: 10 },
      { date: "2026-03-03", label: "3/3", value: null, ideal: 20 },
    ]);
    expect(points[3]).toMatchObject({ date: "2026-03-04", value: null });
    expect(points[30]).toMatchObject({ date: "2026-03-31", ideal: 300 });
    expect(points.filter((p) => p.date === "2026-03-29")).toHaveLength(1);
  });

  it("rounds the ideal to two decimals and keeps the target for a snapshot", () => {
    const thirds = periodPoints(chart({ target: 100 }), label);
    expect(thirds[1].ideal).toBe(3.23);
    const snapshot = periodPoints(chart({ metricKind: "snapshot", target: 1e300 }), label);
    expect(snapshot.every((p) => p.ideal === 1e300)).toBe(true);
  });

  it.each<[string, Partial<ChartKpi>]>([
    [
      "a custom period ending before it starts",
      { period: "custom", periodStart: "2026-03-10", periodEnd: "2026-03-01" },
    ],
    ["unreadable custom dates", { period: "custom", periodStart: "soon", periodEnd: "later" }],
    [
      "a custom period ending on a day no calendar has",
      { period: "custom", periodStart: "2026-02-01", periodEnd: "2026-02-30" },
    ],
    ["a target beyond reckoning", { target: Infinity }],
  ])("draws nothing for %s", (_, fields) => {
    expect(periodPoints(chart(fields), label)).toEqual([]);
  });

  it("shows the stretch around today of a custom period spanning millennia", () => {
    const points = periodPoints(
      chart({ period: "custom", periodStart: "0001-01-01", periodEnd: "9999-12-31" }),
      label,
    );
    expect(points).toHaveLength(MAX_CHART_DAYS);
    expect(points[points.length - 1].date).toBe("2026-03-15");
  });
});
