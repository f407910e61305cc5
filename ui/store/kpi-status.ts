import { dayNumberOfText, todayKey } from "./calendar-days";
import { idealValueAt } from "./kpi-period";
import type {
  HistoryPoint,
  KpiDefinition,
  KpiDirection,
  KpiPeriod,
  KpiStatus,
  MetricKind,
} from "./types";

// The rating rule and the change figures every page shows beside a value.

export type Rating = Exclude<KpiStatus, "broken">;

export interface ValueDelta {
  delta: number;
  percent: number;
  isGood: boolean;
}

export interface StatusStyle {
  bg: string;
  text: string;
  glow: string;
  dot: string;
}

/**
 * Bands are multiples of the ideal, both bounds inclusive: with an ideal of 0 there is no
 * at-risk band. A value that is not a number fails every comparison and is off-track.
 */
export function computeStatus(
  value: number,
  target: number,
  direction: KpiDirection | string,
  period: KpiPeriod | string | null = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
  metricKind: MetricKind | string | null = "cumulative",
  date: Date | string = todayKey(),
): Rating {
  const ideal = idealValueAt(date, target, period, periodStart, periodEnd, metricKind);
  if (direction === "up") {
    if (value >= ideal) return "on-track";
    return value >= 0.9 * ideal ? "at-risk" : "off-track";
  }
  if (value <= ideal) return "on-track";
  return value <= 1.1 * ideal ? "at-risk" : "off-track";
}

/** `computeStatus` with the rating settings of a KPI. */
export function rateKpi(kpi: KpiDefinition, value: number, date?: Date | string): Rating {
  const { target, direction, period, periodStart, periodEnd, metricKind } = kpi;
  return computeStatus(value, target, direction, period, periodStart, periodEnd, metricKind, date);
}

function meanOf(values: readonly number[]): number {
  return values.reduce((sum, value) => sum + value, 0) / 7;
}

/** Per cent change of the last 7 values' mean against the 7 before; counts points, not days. */
/** The newest values a trend looks at. */
export const TREND_POINTS = 14;

export function computeTrend(values: readonly number[]): number {
  if (values.length < TREND_POINTS) return 0;
  const recent = meanOf(values.slice(-7));
  const previous = meanOf(values.slice(-14, -7));
  if (previous === 0) return 0;
  return ((recent - previous) / previous) * 100;
}

/** Change of the newest point against the last point at least `days` calendar days older. */
export function computeDelta(
  history: readonly HistoryPoint[],
  days: number,
  direction: KpiDirection | string,
): ValueDelta | null {
  if (history.length < 2) return null;
  const last = history[history.length - 1];
  const lastDay = dayNumberOfText(last.date);
  // Oldest first: looking back from the newest point reads only the last week's dates (a
  // dashboard does this for each of its cards).
  let reference: HistoryPoint | null = null;
  for (let i = history.length - 1; i >= 0 && reference === null; i -= 1) {
    if (lastDay - dayNumberOfText(history[i].date) >= days) reference = history[i];
  }
  if (!reference || reference === last) return null;
  const delta = last.value - reference.value;
  const percent = reference.value === 0 ? 0 : (delta / Math.abs(reference.value)) * 100;
  return { delta, percent, isGood: direction === "up" ? delta >= 0 : delta <= 0 };
}

const RED: StatusStyle = { bg: "bg-red/20", text: "text-red", glow: "glow-red", dot: "bg-red" };

const STYLES: Record<KpiStatus, StatusStyle> = {
  "on-track": { bg: "bg-emerald/20", text: "text-emerald", glow: "glow-green", dot: "bg-emerald" },
  "at-risk": { bg: "bg-amber/20", text: "text-amber", glow: "glow-amber", dot: "bg-amber" },
  "off-track": RED,
  broken: RED,
};

export function statusStyle(status: string): StatusStyle | null {
  return Object.hasOwn(STYLES, status) ? STYLES[status as KpiStatus] : null;
}
