import type { PeriodRange } from "../../store/kpi-period";

// The days a trend chart shows: the last `days` days up to today, kept inside the KPI's
// current period.

export function trendWindow(
  days: number,
  range: Pick<PeriodRange, "start" | "end">,
  today: Date = new Date(),
): { first: Date; last: Date } {
  const midnight = new Date(today.getFullYear(), today.getMonth(), today.getDate());
  const first = new Date(midnight);
  first.setDate(first.getDate() - (days - 1));
  return {
    first: first < range.start ? range.start : first,
    last: range.end < midnight ? range.end : midnight,
  };
}

/** Labels skipped between two shown ones on the day axis: every (k + 1)-th is shown. */
export function labelInterval(pointCount: number): number {
  return Math.floor(pointCount / 7);
}
