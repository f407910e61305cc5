import type { EnrichedKpi } from "../../store/kpi-enrichment";

export interface RatingCounts {
  kpiCount: number;
  onTrack: number;
  atRisk: number;
  /** Only KPIs that have a value: one without any is not off-track here. */
  offTrack: number;
}

export function ratingCounts(kpis: readonly EnrichedKpi[]): RatingCounts {
  const rated = (status: string) => kpis.filter((kpi) => kpi.status === status);
  return {
    kpiCount: kpis.length,
    onTrack: rated("on-track").length,
    atRisk: rated("at-risk").length,
    offTrack: rated("off-track").filter((kpi) => kpi.currentValue !== null).length,
  };
}

/**
 * Widths in per cent of the card's bar: on-track and at-risk by their share; off-track, when
 * there is any, fills the rest. KPIs without a value and broken ones have no segment.
 */
export function ratingBar(counts: RatingCounts): {
  onTrack: number;
  atRisk: number;
  offTrack: number;
} {
  const share = (count: number) => (counts.kpiCount > 0 ? (count / counts.kpiCount) * 100 : 0);
  const onTrack = share(counts.onTrack);
  const atRisk = share(counts.atRisk);
  return { onTrack, atRisk, offTrack: counts.offTrack > 0 ? 100 - onTrack - atRisk : 0 };
}
