import type { DaySeries } from "./chart-points";

// Pixel geometry of a sparkline: days spread evenly across the width, one value range over
// both series, and the monotone curve (the cubic that never overshoots between two values).

export interface Box {
  width: number;
  height: number;
  /** Space kept free on every side. */
  margin: number;
}

export interface XY {
  x: number;
  y: number;
}

export interface SparklineGeometry {
  /** x of each day, in the points' order. */
  xs: number[];
  /** Maps a value to its y. */
  y: (value: number) => number;
  /** Dashed pace line through every day, each straight stretch as one segment. */
  idealPath: string;
  /** The curve through the days with a value, days without one bridged. */
  valuePath: string;
  /** The curve closed along the bottom, for the fill. */
  areaPath: string;
  /** The days with a value. */
  valuePoints: (XY & { index: number })[];
}

const round = (n: number) => Math.round(n * 100) / 100;

function slope3(a: XY, b: XY, c: XY): number {
  const h0 = b.x - a.x;
  const h1 = c.x - b.x;
  const s0 = (b.y - a.y) / (h0 || 1e-12);
  const s1 = (c.y - b.y) / (h1 || 1e-12);
  const p = (s0 * h1 + s1 * h0) / (h0 + h1 || 1e-12);
  return (
    (Math.sign(s0) + Math.sign(s1)) * Math.min(Math.abs(s0), Math.abs(s1), 0.5 * Math.abs(p)) || 0
  );
}

function slope2(a: XY, b: XY, t: number): number {
  const h = b.x - a.x;
  return h ? ((3 * (b.y - a.y)) / h - t) / 2 : t;
}

/** The monotone cubic through the points (x ascending), as SVG path commands. */
export function monotonePath(points: readonly XY[]): string {
  if (points.length === 0) return "";
  const [first] = points;
  let path = `M${round(first.x)},${round(first.y)}`;
  if (points.length === 1) return path;
  if (points.length === 2) return `${path}L${round(points[1].x)},${round(points[1].y)}`;
  const n = points.length;
  const t = new Array<number>(n);
  for (let i = 1; i < n - 1; i += 1) t[i] = slope3(points[i - 1], points[i], points[i + 1]);
  t[0] = slope2(points[0], points[1], t[1]);
  t[n - 1] = slope2(points[n - 2], points[n - 1], t[n - 2]);
  for (let i = 0; i < n - 1; i += 1) {
    const a = points[i];
    const b = points[i + 1];
    const dx = (b.x - a.x) / 3;
    path +=
      `C${round(a.x + dx)},${round(a.y + dx * t[i])},` +
      `${round(b.x - dx)},${round(b.y - dx * t[i + 1])},${round(b.x)},${round(b.y)}`;
  }
  return path;
}

// How far (in the drawing's units, about a pixel's) a day may lie off a straight stretch
// of the pace line drawn as one segment: its values are rounded to cents.
const STRAIGHT_TOLERANCE = 0.05;

/**
 * The indices of the points to keep so that each dropped point lies within `tolerance`
 * (vertically) of the segment between the kept points around it: the slopes from a run's
 * start that pass every point so far narrow to an interval, and a point whose slope falls
 * outside it starts the next run at the point before. `xs` ascending.
 */
export function straightRuns(xs: readonly number[], ys: readonly number[], tolerance: number) {
  const n = xs.length;
  if (n < 3) return xs.map((_, i) => i);
  const kept = [0];
  let start = 0;
  let low = -Infinity;
  let high = Infinity;
  for (let k = 1; k < n; k += 1) {
    let dx = xs[k] - xs[start];
    const slope = (ys[k] - ys[start]) / dx;
    if (!(slope >= low && slope <= high)) {
      start = k - 1;
      kept.push(start);
      dx = xs[k] - xs[start];
      low = -Infinity;
      high = Infinity;
    }
    low = Math.max(low, (ys[k] - tolerance - ys[start]) / dx);
    high = Math.min(high, (ys[k] + tolerance - ys[start]) / dx);
  }
  kept.push(n - 1);
  return kept;
}

/** The two series of a chart, day by day. */
export type SparklineDays = Pick<DaySeries, "values" | "ideals">;

export function sparklineGeometry(days: SparklineDays, box: Box): SparklineGeometry {
  const { values, ideals } = days;
  const n = ideals.length;
  const left = box.margin;
  const right = Math.max(left, box.width - box.margin);
  const top = box.margin;
  const bottom = Math.max(top, box.height - box.margin);
  const step = n > 1 ? (right - left) / (n - 1) : 0;
  const xs: number[] = [];
  for (let i = 0; i < n; i += 1) xs.push(n > 1 ? left + i * step : (left + right) / 2);

  let min = Infinity;
  let max = -Infinity;
  const widen = (value: number | null) => {
    if (value === null || !Number.isFinite(value)) return;
    if (value < min) min = value;
    if (value > max) max = value;
  };
  for (let i = 0; i < n; i += 1) {
    widen(ideals[i]);
    widen(values[i]);
  }
  if (min === Infinity) min = max = 0;
  // A flat series sits in the middle rather than on an edge.
  const span = max - min;
  const low = span > 0 && Number.isFinite(span) ? min : min - 1;
  const high = span > 0 && Number.isFinite(span) ? max : max + 1;
  const y = (value: number) => {
    const share = (value - low) / (high - low);
    return bottom - (Number.isFinite(share) ? share : 0.5) * (bottom - top);
  };

  const idealYs: number[] = [];
  for (let i = 0; i < n; i += 1) idealYs.push(y(ideals[i]));
  let idealPath = "";
  for (const i of straightRuns(xs, idealYs, STRAIGHT_TOLERANCE)) {
    idealPath += `${idealPath === "" ? "M" : "L"}${round(xs[i])},${round(idealYs[i])}`;
  }
  const valuePoints: (XY & { index: number })[] = [];
  for (let index = 0; index < n; index += 1) {
    const value = values[index];
    if (value !== null) valuePoints.push({ x: xs[index], y: y(value), index });
  }
  const valuePath = monotonePath(valuePoints);
  const areaPath =
    valuePoints.length > 1
      ? `${valuePath}L${round(valuePoints[valuePoints.length - 1].x)},${round(bottom)}` +
        `L${round(valuePoints[0].x)},${round(bottom)}Z`
      : "";
  return { xs, y, idealPath, valuePath, areaPath, valuePoints };
}

/** The index of the day whose x lies nearest to `x`. */
export function nearestDay(xs: readonly number[], x: number): number {
  if (xs.length < 2) return 0;
  const step = xs[1] - xs[0];
  const index = Math.round((x - xs[0]) / (step || 1));
  return Math.min(xs.length - 1, Math.max(0, index));
}
