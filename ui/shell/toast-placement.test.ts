import { describe, expect, it } from "vitest";
import { placeEachToast, placeToasts, type Box, type ToastPlace } from "./toast-placement";

const AREA: Box = { left: 0, top: 0, right: 1000, bottom: 800 };
const box = (left: number, top: number, right: number, bottom: number): Box => ({
  left,
  top,
  right,
  bottom,
});
// A 200 x 100 column.
const place = (obstacles: Box[], modal = false, previous?: ToastPlace, size = [200, 100]) =>
  placeToasts({ area: AREA, obstacles, modal }, size[0], size[1], previous);

// A window-wide row of controls every 100 px, leaving no room of 100 px anywhere.
const FULL = Array.from({ length: 9 }, (_, i) => box(0, i * 100 - 10, 1000, i * 100 + 10));

describe("placeToasts", () => {
  it.each<[string, Box[], boolean, ToastPlace]>([
    ["an empty window: the lower left corner", [], false, { left: 0, bottom: 800, layer: "free" }],
    [
      "a control in the corner: just above it, the nearest free place",
      [box(0, 750, 300, 800)],
      false,
      { left: 0, bottom: 742, layer: "free" },
    ],
    [
      "a tall control in the corner: just right of it",
      [box(0, 200, 50, 800)],
      false,
      { left: 58, bottom: 800, layer: "free" },
    ],
    [
      "a sidebar's links at the top: its empty lower part",
      [box(0, 0, 260, 300), box(300, 0, 1000, 800)],
      false,
      { left: 0, bottom: 800, layer: "free" },
    ],
    [
      "an open dialog over the middle: beside it",
      [box(100, 50, 700, 760)],
      true,
      { left: 708, bottom: 800, layer: "free" },
    ],
    [
      "a dialog as high as the window and no room beside it: beneath its layer",
      [box(100, 0, 900, 800)],
      true,
      { left: 0, bottom: 800, layer: "under" },
    ],
    [
      "controls everywhere on the page: crowded where it hides least",
      [...FULL, box(0, 690, 200, 800)],
      false,
      { left: 800, bottom: 800, layer: "crowded" },
    ],
  ])("%s", (_, obstacles, modal, expected) => {
    expect(place(obstacles, modal)).toEqual(expected);
  });

  it("keeps its place while it stays free, and leaves it once a control moves under it", () => {
    const previous: ToastPlace = { left: 500, bottom: 400, layer: "free" };
    expect(place([], false, previous)).toBe(previous);
    expect(place([box(550, 350, 560, 360)], false, previous)).toEqual({
      left: 0,
      bottom: 800,
      layer: "free",
    });
    // A place taken while crowded is looked for again.
    expect(place([], false, { ...previous, layer: "crowded" })).toEqual({
      left: 0,
      bottom: 800,
      layer: "free",
    });
  });

  it("never places a column that does not fit the area as free", () => {
    expect(place([], false, undefined, [200, 900]).layer).toBe("crowded");
    expect(place([], true, undefined, [1200, 100]).layer).toBe("under");
  });
});

describe("placeEachToast", () => {
  // A sidebar's links above y 300 and a page of controls right of x 260.
  const field = {
    area: AREA,
    obstacles: [box(0, 0, 260, 300), box(300, 0, 1000, 800)],
    modal: false,
  };
  const toasts = (...heights: number[]) => heights.map((height, i) => ({ id: `t${i}`, height }));

  it("stacks toasts upwards in free room and sends one that does not fit there elsewhere", () => {
    const places = placeEachToast(field, 200, toasts(200, 200, 200), new Map());
    expect([...places.values()]).toEqual([
      { left: 0, bottom: 800, layer: "free" },
      { left: 0, bottom: 592, layer: "free" },
      // No room left: the least hidden corner, letting clicks through.
      { left: 0, bottom: 800, layer: "crowded" },
    ]);
  });

  it("keeps an older toast where it is when a newer one arrives", () => {
    const previous = new Map<string, ToastPlace>([["t0", { left: 0, bottom: 700, layer: "free" }]]);
    const places = placeEachToast(field, 200, toasts(100, 100), previous);
    expect(places.get("t0")).toBe(previous.get("t0"));
    expect(places.get("t1")).toEqual({ left: 0, bottom: 800, layer: "free" });
  });
});
