import { dayKeyOf } from "../../store/calendar-days";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealValueAt } from "../../store/kpi-period";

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

/** Every day from `first` to `last`, both included; none when `first` is after `last`. */
export function buildSparklinePoints(
  kpi: ChartKpi,
  first: Date,
  last: Date,
  formatLabel: (day: string) => string,
): SparklinePoint[] {
  const values = new Map<string, number>();
  for (const point of kpi.history) values.set(point.date.slice(0, 10), point.value);
  const points: SparklinePoint[] = [];
  const lastKey = localDateKey(last);
  // Stepping the day of the month keeps to local days across daylight-saving changes.
  const day = new Date(first.getFullYear(), first.getMonth(), first.getDate());
  for (let key = localDateKey(day); key <= lastKey; key = localDateKey(day)) {
    const ideal = idealValueAt(
      key,
      kpi.target,
      kpi.period,
      kpi.periodStart,
      kpi.periodEnd,
      kpi.metricKind,
    );
    points.push({
      date: key,
      label: formatLabel(key),
      value: values.get(key) ?? null,
      ideal: Math.round(ideal * 100) / 100,
    });
    day.setDate(day.getDate() + 1);
  }
  return points;
}
