import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealValueAt } from "../../store/kpi-period";
import { gapTone, idealGap, type IdealGap } from "../charts/ideal-gap";

export interface HistoryRow {
  date: string;
  value: number;
  ideal: number;
  gap: IdealGap;
  tone: ReturnType<typeof gapTone>;
}

/** The recorded days, newest first, each against the ideal of its own day. */
export function historyRows(kpi: EnrichedKpi): HistoryRow[] {
  return kpi.history
    .map(({ date, value }) => {
      const ideal = idealValueAt(
        date,
        kpi.target,
        kpi.period,
        kpi.periodStart,
        kpi.periodEnd,
        kpi.metricKind,
      );
      const gap = idealGap(value, ideal, kpi.direction);
      return { date, value, ideal, gap, tone: gapTone(gap, true) };
    })
    .reverse();
}
