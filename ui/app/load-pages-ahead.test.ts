import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const load = vi.hoisted(() => vi.fn(async () => undefined));
vi.mock("./app-routes", () => ({
  pageAt: vi.fn((path: string) => (path === "/" ? undefined : { load })),
  loadPages: vi.fn(async () => undefined),
}));

import { loadPages, pageAt } from "./app-routes";
import { LOAD_PAGES_AHEAD_MS, loadPagesAhead } from "./load-pages-ahead";

let stop: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  vi.clearAllMocks();
  document.body.innerHTML = `
    <a href="/kpi/k1"><span id="inside">card</span></a>
    <a href="https://example.com/entry" id="away">elsewhere</a>`;
  stop = loadPagesAhead();
});

afterEach(() => {
  stop();
  vi.useRealTimers();
});

const on = (type: string, id = "inside") =>
  document.getElementById(id)!.dispatchEvent(new Event(type, { bubbles: true }));

describe("loading the pages ahead", () => {
  it("loads them all once the start is over", () => {
    vi.advanceTimersByTime(LOAD_PAGES_AHEAD_MS - 1);
    expect(loadPages).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(loadPages).toHaveBeenCalledTimes(1);
  });

  it("loads nothing once stopped", () => {
    stop();
    vi.advanceTimersByTime(LOAD_PAGES_AHEAD_MS);
    on("pointerdown");
    expect(loadPages).not.toHaveBeenCalled();
    expect(load).not.toHaveBeenCalled();
  });

  it.each([
    ["pointerdown", 0, true],
    ["focusin", 0, true],
    // The window may open under a resting pointer: not during the start.
    ["pointerover", 0, false],
    ["pointerover", LOAD_PAGES_AHEAD_MS, true],
  ])("a link's page on %s after %i ms: %s", (type, after, loads) => {
    vi.advanceTimersByTime(after);
    on(type);
    expect(load).toHaveBeenCalledTimes(loads ? 1 : 0);
    if (loads) expect(pageAt).toHaveBeenCalledWith("/kpi/k1");
  });

  it("leaves links elsewhere alone", () => {
    on("pointerdown", "away");
    expect(pageAt).not.toHaveBeenCalled();
  });
});
