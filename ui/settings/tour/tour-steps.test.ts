import { afterEach, describe, expect, it, vi } from "vitest";
import { findAnchor, tourGeometry, visibleSteps, waitForAnchor } from "./tour-steps";

afterEach(() => {
  document.body.innerHTML = "";
  vi.useRealTimers();
});

function anchor(value: string, width: number) {
  const element = document.createElement("div");
  element.dataset.tour = value;
  element.getBoundingClientRect = () => ({ width, height: width ? 20 : 0 }) as DOMRect;
  document.body.append(element);
  return element;
}

describe("tour steps", () => {
  it("keep the anchors on screen, in table order; an empty box counts as absent", () => {
    anchor("nav-projects", 0); // the hidden sidebar's item
    const shown = anchor("nav-projects", 60); // the bottom bar's
    anchor("sidebar", 0);
    anchor("add-kpi", 40);
    expect(findAnchor("nav-projects")).toBe(shown);
    expect(visibleSteps().map((s) => s.anchor)).toEqual(["add-kpi", "nav-projects"]);
  });

  it("waits 50 ms between looks and gives up after the 51st", async () => {
    vi.useFakeTimers();
    const find = vi.fn(() => null);
    let done = false;
    void waitForAnchor("add-kpi", 50, find).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(50 * 50 - 1);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
    expect(find).toHaveBeenCalledTimes(51);
  });

  it.each<[string, "right" | "bottom", number, number, object]>([
    ["beside a sidebar item", "right", 100, 20, { top: 94, left: 258 }],
    ["near the bottom edge", "right", 780, 20, { top: 620, left: 258 }],
    ["near the top edge", "right", 2, 20, { top: 12, left: 258 }],
    ["under a button at the right edge", "bottom", 300, 1150, { top: 338, left: 868 }],
  ])("place the popover %s", (_, placement, top, left, popover) => {
    const geometry = tourGeometry({ top, left, width: 220, height: 20 }, placement, {
      width: 1200,
      height: 800,
    });
    expect(geometry.popover).toEqual(popover);
    expect(geometry.spotlight).toEqual({ top: top - 6, left: left - 6, width: 232, height: 32 });
  });
});
