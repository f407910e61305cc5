import type { PeriodRange } from "../../store/kpi-period";

// The days a trend chart shows (the last `days` days up to today, kept inside the KPI's
// current period) and the marks on its two axes.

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

const TEN = Math.sqrt(50);
const FIVE = Math.sqrt(10);
const TWO = Math.sqrt(2);

/** A round step (1, 2 or 5 times a power of ten) that cuts the span into about `count` parts. */
function roundStep(span: number, count: number): number {
  const rough = span / count;
  const power = 10 ** Math.floor(Math.log10(rough));
  const ratio = rough / power;
  return power * (ratio >= TEN ? 10 : ratio >= FIVE ? 5 : ratio >= TWO ? 2 : 1);
}

/**
 * The value axis's marks: round numbers from 0 (or below, for a negative value) up to the
 * first one at or above the largest value. The axis runs from the first mark to the last,
 * so every label it shows is a mark, never the raw largest value.
 */
export function valueTicks(values: readonly (number | null)[], count = 5): number[] {
  let lowest = 0;
  let highest = -Infinity;
  for (const value of values) {
    if (value === null || !Number.isFinite(value)) continue;
    lowest = Math.min(lowest, value);
    highest = Math.max(highest, value);
  }
  if (!(highest > lowest)) highest = lowest + 1;
  const step = roundStep(highest - lowest, count);
  // Below 1 the step is divided out, so that 3 × 0.1 is written 0.3.
  const inverse = step < 1 ? Math.round(1 / step) : 0;
  const at = (i: number) => (inverse ? i / inverse : i * step);
  // In steps; the slack keeps 0.3 × 10 = 3.0000000000000004 from adding a mark.
  const first = Math.floor((inverse ? lowest * inverse : lowest / step) + 1e-9);
  const last = Math.ceil((inverse ? highest * inverse : highest / step) - 1e-9);
  const ticks: number[] = [];
  for (let i = first; i <= last; i += 1) ticks.push(at(i) || 0);
  return ticks;
}
