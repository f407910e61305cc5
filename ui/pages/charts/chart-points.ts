import { dayKeyOf, dayKeyOfNumber, dayNumberOf, parseLocalDate } from "../../store/calendar-days";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealPaceByDayNumber, periodRange } from "../../store/kpi-period";

// One point per calendar day of a KPI chart: the recorded value of the day, if any, and the
// ideal of that day. The sparkline and the trend chart build their points the same way and
// differ only in the window of days.

export interface SparklinePoint {
  /** The local calendar day, "YYYY-MM-DD". */
  date: string;
  label: string;
  value: number | null;
  /** To two decimals. */
  ideal: number;
}

export type ChartKpi = Pick<
  EnrichedKpi,
  "target" | "period" | "periodStart" | "periodEnd" | "metricKind" | "history"
>;

export function localDateKey(date: Date): string {
  return dayKeyOf(date);
}

// A hand-edited custom period can span millennia: a chart never walks more days than this.
export const MAX_CHART_DAYS = 3660;

function roundTo2(value: number): number {
  // Past 1e15 there are no decimals left to round, and scaling could overflow.
  return Math.abs(value) >= 1e15 ? value : Math.round(value * 100) / 100;
}

function addDays(day: Date, count: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate() + count);
}

const validDate = (date: Date) => !Number.isNaN(date.getTime());

// A dashboard walks the same days for each of its cards: each day's key is made once.
const dayKeys = new Map<number, string>();
const DAY_KEYS_KEPT = 4 * MAX_CHART_DAYS;

function keyOfDay(day: number): string {
  let key = dayKeys.get(day);
  if (key === undefined) {
    if (dayKeys.size >= DAY_KEYS_KEPT) dayKeys.clear();
    key = dayKeyOfNumber(day);
    dayKeys.set(day, key);
  }
  return key;
}

/**
 * Every day from `first` to `last`, both included; none when `first` is after `last`, a date
 * is unreadable or the ideal cannot be drawn. Of a longer stretch only its last
 * MAX_CHART_DAYS days. A day's value is its latest finite history point.
 */
export function buildSparklinePoints(
  kpi: ChartKpi,
  first: Date,
  last: Date,
  formatLabel: (day: string) => string,
): SparklinePoint[] {
  if (!validDate(first) || !validDate(last)) return [];
  const start = new Date(first.getFullYear(), first.getMonth(), first.getDate());
  const end = new Date(last.getFullYear(), last.getMonth(), last.getDate());
  const earliest = addDays(end, -(MAX_CHART_DAYS - 1));
  const from = start < earliest ? earliest : start;
  const values = new Map<string, number>();
  for (const point of kpi.history) {
    if (typeof point.value === "number" && Number.isFinite(point.value)) {
      values.set(String(point.date).slice(0, 10), point.value);
    }
  }
  // The period's window is worked out once for all days.
  const idealAt = idealPaceByDayNumber(
    kpi.target,
    kpi.period,
    kpi.periodStart,
    kpi.periodEnd,
    kpi.metricKind,
  );
  const points: SparklinePoint[] = [];
  // Counting day numbers (not 24 hours) keeps one point per day across clock changes, and
  // builds no date per day: a dashboard walks a year for each of its cards.
  const lastDay = dayNumberOf(end);
  for (let day = dayNumberOf(from); day <= lastDay; day += 1) {
    const key = keyOfDay(day);
    const ideal = idealAt(day);
    if (!Number.isFinite(ideal)) return [];
    points.push({
      date: key,
      label: formatLabel(key),
      value: values.get(key) ?? null,
      ideal: roundTo2(ideal),
    });
  }
  return points;
}

/**
 * The days of the KPI's current period (the sparkline's window). A period longer than
 * MAX_CHART_DAYS shows the stretch that ends today, kept inside the period.
 */
export function periodWindow(kpi: ChartKpi): { first: Date; last: Date } | null {
  const { start, end } = periodRange(kpi.period, kpi.periodStart, kpi.periodEnd);
  if (!validDate(start) || !validDate(end) || end < start) return null;
  if (addDays(start, MAX_CHART_DAYS - 1) >= end) return { first: start, last: end };
  const today = parseLocalDate(dayKeyOf(new Date()));
  const lastShown =
    today > end
      ? end
      : today < addDays(start, MAX_CHART_DAYS - 1)
        ? addDays(start, MAX_CHART_DAYS - 1)
        : today;
  return { first: addDays(lastShown, -(MAX_CHART_DAYS - 1)), last: lastShown };
}

/** One point per day of the KPI's current period. */
export function buildPeriodPoints(
  kpi: ChartKpi,
  formatLabel: (day: string) => string,
): SparklinePoint[] {
  const window = periodWindow(kpi);
  return window ? buildSparklinePoints(kpi, window.first, window.last, formatLabel) : [];
}
