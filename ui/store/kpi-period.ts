import { daysBetween, parseLocalDate, todayKey } from "./calendar-days";
import type { KpiPeriod, MetricKind } from "./types";

// The period window of a KPI and its ideal value (the pace line). The window always
// belongs to today, also when an older date is rated against it.

export interface PeriodRange {
  start: Date;
  end: Date;
  totalDays: number;
}

type Period = KpiPeriod | string | null | undefined;

export function periodRange(
  period: Period = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
): PeriodRange {
  const today = new Date();
  const year = today.getFullYear();
  let start: Date;
  let end: Date;
  if (period === "month") {
    start = new Date(year, today.getMonth(), 1);
    end = new Date(year, today.getMonth() + 1, 0);
  } else if (period === "quarter") {
    const first = Math.floor(today.getMonth() / 3) * 3;
    start = new Date(year, first, 1);
    end = new Date(year, first + 3, 0);
  } else if (period === "custom" && periodStart && periodEnd) {
    start = parseLocalDate(periodStart);
    end = parseLocalDate(periodEnd);
  } else {
    start = new Date(year, 0, 1);
    end = new Date(year, 11, 31);
  }
  return { start, end, totalDays: Math.max(1, daysBetween(start, end) + 1) };
}

/**
 * The ideal of each day under one period window, worked out once: 0 up to the window's
 * first day, then target / totalDays more per day; snapshots: the target.
 */
export function idealPace(
  target: number,
  period: Period = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
  metricKind: MetricKind | string | null = "cumulative",
): (date: Date | string) => number {
  if (metricKind === "snapshot") return () => target;
  const { start, totalDays } = periodRange(period, periodStart, periodEnd);
  return (date) => {
    const elapsed = Math.max(0, daysBetween(start, parseLocalDate(date)));
    return (target / totalDays) * Math.min(elapsed, totalDays);
  };
}

export function idealValueAt(
  date: Date | string,
  target: number,
  period: Period = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
  metricKind: MetricKind | string | null = "cumulative",
): number {
  return idealPace(target, period, periodStart, periodEnd, metricKind)(date);
}

export function idealToday(
  target: number,
  period: Period = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
  metricKind: MetricKind | string | null = "cumulative",
): number {
  return idealValueAt(todayKey(), target, period, periodStart, periodEnd, metricKind);
}
