import { formatPercent } from "../../store/format-value";
import type { KpiDirection } from "../../store/types";

// How far a value lies from its ideal. The sign shown tells the side, not the arithmetic
// sign: "+" on the good side (at or above the ideal going up, at or below going down).

export interface IdealGap {
  good: boolean;
  /** Absolute distance in per cent of the ideal; 0 when the ideal is 0. */
  percent: number;
}

export function idealGap(value: number, ideal: number, direction: KpiDirection | string): IdealGap {
  const difference = value - ideal;
  return {
    good: direction === "up" ? difference >= 0 : difference <= 0,
    percent: ideal === 0 ? 0 : Math.abs((difference / ideal) * 100),
  };
}

/** Emerald on the good side; on the bad side amber below 10 % (where shown), red from 10 %. */
export function gapTone(gap: IdealGap, withAmber: boolean): "emerald" | "amber" | "red" {
  if (gap.good) return "emerald";
  return withAmber && gap.percent < 10 ? "amber" : "red";
}

export const GAP_TEXT_CLASS = { emerald: "text-emerald", amber: "text-amber", red: "text-red" };

/** "+20%" or "-5%": the side's sign and the whole per cent. */
export function gapLabel(gap: IdealGap): string {
  return `${gap.good ? "+" : "-"}${formatPercent(Math.round(gap.percent), 0)}`;
}
