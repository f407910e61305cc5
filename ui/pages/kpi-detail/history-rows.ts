import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealValueAt } from "../../store/kpi-period";
import { gapLabel, gapTone, idealGap, type IdealGap } from "../charts/ideal-gap";

export interface HistoryRow {
  date: string;
  value: number;
  ideal: number;
  gap: IdealGap;
  /** "+20%", or a dash when the ideal cannot be worked out (unreadable period dates). */
  gapText: string;
  /** Null with the dash. */
  tone: ReturnType<typeof gapTone> | null;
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
      const known = Number.isFinite(gap.percent);
      return {
        date,
        value,
        ideal,
        gap,
        gapText: known ? gapLabel(gap) : "—",
        tone: known ? gapTone(gap, true) : null,
      };
    })
    .reverse();
}
