import { describe, expect, it } from "vitest";
import {
  monotonePath,
  nearestDay,
  sparklineGeometry as geometryOfDays,
  straightRuns,
  type Box,
} from "./sparkline-geometry";

const day = (value: number | null, ideal: number) => ({ value, ideal });
const sparklineGeometry = (points: ReturnType<typeof day>[], box: Box) =>
  geometryOfDays({ values: points.map((p) => p.value), ideals: points.map((p) => p.ideal) }, box);

const box = { width: 108, height: 58, margin: 4 };

/** The end points of the path's segments. */
const ends = (path: string) =>
  [...path.matchAll(/[MLC]([^MLCZ]+)/g)].map((m) => m[1].split(",").slice(-2).map(Number));

describe("sparklineGeometry", () => {
  it("spreads the days evenly and scales both series into one range", () => {
    const g = sparklineGeometry([day(10, 0), day(null, 5), day(null, 10), day(20, 10)], box);
    expect(g.xs.map((x) => Math.round(x * 100) / 100)).toEqual([4, 37.33, 70.67, 104]);
    expect([g.y(0), g.y(20)]).toEqual([54, 4]);
    // The pace's straight stretches as one segment each.
    expect(ends(g.idealPath)).toEqual([
      [4, 54],
      [70.67, 29],
      [104, 29],
    ]);
    // Days without a value are bridged: one segment from the first value to the last.
    expect(g.valuePoints.map((p) => p.index)).toEqual([0, 3]);
    expect(g.valuePath).toBe("M4,29L104,4");
    expect(g.areaPath).toBe("M4,29L104,4L104,54L4,54Z");
  });

  it("keeps a flat series inside the box and draws a single value as a dot only", () => {
    const g = sparklineGeometry([day(7, 7), day(null, 7)], box);
    expect(g.y(7)).toBe(29);
    expect([g.valuePath, g.areaPath]).toEqual(["M4,29", ""]);
  });
});

describe("monotonePath", () => {
  it("passes through every point without overshooting between them", () => {
    const points = [
      { x: 0, y: 10 },
      { x: 10, y: 0 },
      { x: 20, y: 0 },
      { x: 30, y: 20 },
    ];
    const path = monotonePath(points);
    expect(ends(path)).toEqual(points.map((p) => [p.x, p.y]));
    // Between the two equal values the curve stays flat: its control points keep y = 0.
    const second = [...path.matchAll(/C([^C]+)/g)][1][1].split(",").map(Number);
    expect([second[1], second[3]]).toEqual([0, 0]);
  });
});

describe("nearestDay", () => {
  it.each([
    [-50, 0],
    [20, 0],
    [21, 1],
    [1000, 3],
  ])("x %i is day %i", (x, index) => {
    expect(nearestDay([4, 37.33, 70.67, 104], x)).toBe(index);
  });
});

describe("straightRuns", () => {
  const xs = Array.from({ length: 40 }, (_, i) => i * 10);
  // Linear, then flat; the same with cent-sized noise; a curve that bends a little each step.
  const pace = xs.map((x) => Math.min(x, 200) / 4);
  const noisy = pace.map((y, i) => y + (i % 3) * 0.01);
  const curve = xs.map((x) => (x * x) / 4000);

  it.each([
    ["a straight stretch then a flat one", pace, 0.05, [0, 20, 39]],
    ["noise within the tolerance", noisy, 0.05, [0, 20, 39]],
    ["a short line", [1, 2], 0.05, [0, 1]],
  ])("keeps only the corners of %s", (_, ys, tolerance, kept) => {
    expect(straightRuns(xs.slice(0, ys.length), ys, tolerance)).toEqual(kept);
  });

  it.each([
    ["the pace", pace],
    ["a curve", curve],
  ])("leaves every point of %s within the tolerance of the kept line", (_, ys) => {
    const kept = straightRuns(xs, ys, 0.05);
    for (let n = 1; n < kept.length; n += 1) {
      const [a, b] = [kept[n - 1], kept[n]];
      for (let k = a; k <= b; k += 1) {
        const onLine = ys[a] + ((ys[b] - ys[a]) * (xs[k] - xs[a])) / (xs[b] - xs[a]);
        expect(Math.abs(onLine - ys[k])).toBeLessThanOrEqual(0.05 + 1e-9);
      }
    }
  });
});
