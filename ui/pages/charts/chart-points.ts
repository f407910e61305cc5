import { dayKeyOf } from "../../store/calendar-days";
import { idealPace, periodRange } from "../../store/kpi-period";
import type { HistoryPoint, KpiDefinition } from "../../store/types";

/** One day of a KPI chart; `date` is the local day key, `label` the day as shown. */
export interface SparklinePoint {
  date: string;
  label: string;
  value: number | null;
  ideal: number;
}

export type ChartKpi = Pick<
  KpiDefinition,
  "target" | "period" | "periodStart" | "periodEnd" | "metricKind"
> & { history: readonly HistoryPoint[] };

/** The local calendar day of a date as a day key. */
export const localDateKey = (date: Date): string => dayKeyOf(date);

// A hand-edited custom period can span millennia; a chart of more days than this shows
// only the stretch around today.
export const MAX_CHART_DAYS = 3660;

function roundTo2(value: number): number {
  // Past 1e15 there are no decimals left to round, and scaling could overflow.
  return Math.abs(value) >= 1e15 ? value : Math.round(value * 100) / 100;
}

function addDays(day: Date, count: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate() + count);
}

interface ChartWindow {
  first: Date;
  last: Date;
  idealAt: (day: Date) => number;
}

function chartWindow(kpi: ChartKpi): ChartWindow | null {
  const { start, end } = periodRange(kpi.period, kpi.periodStart, kpi.periodEnd);
  if (Number.isNaN(start.getTime()) || Number.isNaN(end.getTime()) || end < start) return null;
  const idealAt = idealPace(kpi.target, kpi.period, kpi.periodStart, kpi.periodEnd, kpi.metricKind);
  const last = addDays(start, MAX_CHART_DAYS - 1);
  if (last >= end) return { first: start, last: end, idealAt };
  // Too long: the MAX_CHART_DAYS days that end today, kept inside the window.
  const now = new Date();
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const lastShown = today < last ? last : today > end ? end : today;
  return { first: addDays(lastShown, -(MAX_CHART_DAYS - 1)), last: lastShown, idealAt };
}

/**
 * One point per calendar day of the KPI's current period, the recorded value (the later
 * finite point of a date wins) and the ideal pace. Empty when the period has no day or the ideal
 * cannot be drawn.
 */
export function buildSparklinePoints(
  kpi: ChartKpi,
  formatLabel: (date: Date) => string,
): SparklinePoint[] {
  const range = chartWindow(kpi);
  if (!range) return [];
  const values = new Map<string, number>();
  for (const point of kpi.history) {
    if (typeof point.value === "number" && Number.isFinite(point.value)) {
      values.set(String(point.date).slice(0, 10), point.value);
    }
  }
  const points: SparklinePoint[] = [];
  // Adding calendar days (not 24 hours) keeps one point per day across clock changes.
  for (let day = range.first, i = 0; day <= range.last; i += 1, day = addDays(range.first, i)) {
    const date = localDateKey(day);
    const ideal = range.idealAt(day);
    if (!Number.isFinite(ideal)) return [];
    points.push({
      date,
      label: formatLabel(day),
      value: values.get(date) ?? null,
      ideal: roundTo2(ideal),
    });
  }
  return points;
}
