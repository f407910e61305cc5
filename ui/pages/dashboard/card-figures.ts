import { formatPercent } from "../../store/format-value";
import { idealToday } from "../../store/kpi-period";
import { computeDelta } from "../../store/kpi-status";
import { gapLabel, gapTone, idealGap } from "../charts/ideal-gap";
import type { EnrichedKpi } from "../../store/kpi-enrichment";

// The figures a KPI card shows beside its value. Hand-edited files can carry anything in
// place of a number: a figure that is not finite gives no chip rather than "NaN".

export type ChipTone = "emerald" | "amber" | "red";

export interface GapChip {
  tone: ChipTone;
  good: boolean;
  /** "+12%": the sign tells the side of the ideal, not the arithmetic sign. */
  text: string;
}

export interface WeekChip {
  good: boolean;
  rising: boolean;
  text: string;
}

export interface CardFigures {
  ideal: number;
  noData: boolean;
  /** Null without a chip: no data, an ideal of 0 or below, or figures beyond reckoning. */
  gap: GapChip | null;
  week: WeekChip | null;
}

export type CardKpi = Pick<
  EnrichedKpi,
  | "target"
  | "direction"
  | "period"
  | "periodStart"
  | "periodEnd"
  | "metricKind"
  | "currentValue"
  | "history"
>;

function gapChip(kpi: CardKpi, ideal: number): GapChip | null {
  const value = kpi.currentValue ?? 0;
  if (!(ideal > 0) || !Number.isFinite(ideal) || !Number.isFinite(value)) return null;
  const gap = idealGap(value, ideal, kpi.direction);
  if (!Number.isFinite(gap.percent)) return null;
  return { tone: gapTone(gap, true), good: gap.good, text: gapLabel(gap) };
}

function weekChip(kpi: CardKpi): WeekChip | null {
  const delta = computeDelta(kpi.history, 7, kpi.direction);
  if (!delta || !Number.isFinite(delta.percent) || !Number.isFinite(delta.delta)) return null;
  // A negative percent keeps its own minus, so one that rounds to 0 reads "0%", never "-0%".
  const whole = Math.round(delta.percent) || 0;
  return {
    good: delta.isGood,
    rising: delta.delta >= 0,
    text: `${delta.percent >= 0 ? "+" : ""}${formatPercent(whole, 0)}`,
  };
}

export function cardFigures(kpi: CardKpi): CardFigures {
  const ideal = idealToday(kpi.target, kpi.period, kpi.periodStart, kpi.periodEnd, kpi.metricKind);
  const noData = kpi.history.length === 0;
  return {
    ideal,
    noData,
    gap: noData ? null : gapChip(kpi, ideal),
    week: weekChip(kpi),
  };
}
