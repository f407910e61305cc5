import {
  dayKeyOf,
  dayKeyOfNumber,
  dayNumberOf,
  dayNumberOfText,
  isDayKey,
  parseLocalDate,
} from "../../store/calendar-days";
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

/** A chart's days as columns, without an object per day: day `i` is `firstDay + i`. */
export interface DaySeries {
  /** The day number (`dayNumberOf`) of the first day. */
  firstDay: number;
  /** Each day's latest finite value, null on a day without one. */
  values: (number | null)[];
  /** Each day's ideal, to two decimals. */
  ideals: number[];
}

const noDays = (): DaySeries => ({ firstDay: 0, values: [], ideals: [] });

// The same the other way, for the days of the KPIs' histories: NaN for text that is not
// the key of a real day (a timestamp's day is its first ten characters).
const dayNumbers = new Map<string, number>();

function numberOfKey(key: string): number {
  let day = dayNumbers.get(key);
  if (day === undefined) {
    if (dayNumbers.size >= DAY_KEYS_KEPT) dayNumbers.clear();
    day = isDayKey(key) ? dayNumberOfText(key) : NaN;
    dayNumbers.set(key, day);
  }
  return day;
}

/**
 * Every day from `first` to `last`, both included; none when `first` is after `last`, a date
 * is unreadable or the ideal cannot be drawn. Of a longer stretch only its last
 * MAX_CHART_DAYS days. A day's value is its latest finite history point.
 */
export function buildDaySeries(kpi: ChartKpi, first: Date, last: Date): DaySeries {
  if (!validDate(first) || !validDate(last)) return noDays();
  const start = new Date(first.getFullYear(), first.getMonth(), first.getDate());
  const end = new Date(last.getFullYear(), last.getMonth(), last.getDate());
  const earliest = addDays(end, -(MAX_CHART_DAYS - 1));
  const from = start < earliest ? earliest : start;
  // The period's window is worked out once for all days.
  const idealAt = idealPaceByDayNumber(
    kpi.target,
    kpi.period,
    kpi.periodStart,
    kpi.periodEnd,
    kpi.metricKind,
  );
  const firstDay = dayNumberOf(from);
  const ideals: number[] = [];
  // Counting day numbers (not 24 hours) keeps one point per day across clock changes, and
  // builds no date per day: a dashboard walks a year for each of its cards.
  const lastDay = dayNumberOf(end);
  for (let day = firstDay; day <= lastDay; day += 1) {
    const ideal = idealAt(day);
    if (!Number.isFinite(ideal)) return noDays();
    ideals.push(roundTo2(ideal));
  }
  const values = new Array<number | null>(ideals.length).fill(null);
  for (const point of kpi.history) {
    if (typeof point.value !== "number" || !Number.isFinite(point.value)) continue;
    const index = numberOfKey(String(point.date).slice(0, 10)) - firstDay;
    if (index >= 0 && index < values.length) values[index] = point.value;
  }
  return { firstDay, values, ideals };
}

/** The series' day `index` as a point. */
export function pointOfDay(
  series: DaySeries,
  index: number,
  formatLabel: (day: string) => string,
): SparklinePoint {
  const date = keyOfDay(series.firstDay + index);
  return {
    date,
    label: formatLabel(date),
    value: series.values[index],
    ideal: series.ideals[index],
  };
}

/** Every day of the series as a point. */
export function seriesPoints(
  series: DaySeries,
  formatLabel: (day: string) => string,
): SparklinePoint[] {
  return series.ideals.map((_, index) => pointOfDay(series, index, formatLabel));
}

/** `buildDaySeries` as one point per day. */
export function buildSparklinePoints(
  kpi: ChartKpi,
  first: Date,
  last: Date,
  formatLabel: (day: string) => string,
): SparklinePoint[] {
  return seriesPoints(buildDaySeries(kpi, first, last), formatLabel);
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

/** Each day of the KPI's current period. */
export function periodSeries(kpi: ChartKpi): DaySeries {
  const window = periodWindow(kpi);
  return window ? buildDaySeries(kpi, window.first, window.last) : noDays();
}
