import { afterEach, describe, expect, it, vi } from "vitest";
import { focusPageHeading } from "./focus-page-heading";

afterEach(() => {
  document.body.innerHTML = "";
  vi.useRealTimers();
});

function setUp(html: string) {
  document.body.innerHTML = `<nav><a href="/logs">Fetch Log</a></nav><main>${html}</main>`;
  const link = document.querySelector("a")!;
  link.focus();
  return { area: document.querySelector("main")!, link };
}

describe("focus after a change of page", () => {
  it("goes to the heading at once, or as soon as it replaces the skeleton", async () => {
    const now = setUp("<h1>Fetch Log</h1>");
    focusPageHeading(now.area);
    expect(document.activeElement?.tagName).toBe("H1");
    expect(document.activeElement?.getAttribute("tabindex")).toBe("-1");

    const later = setUp('<div role="status"></div>');
    focusPageHeading(later.area);
    expect(document.activeElement).toBe(later.link);
    later.area.innerHTML = "<h1>Fetch Log</h1><button>Run</button>";
    await vi.waitFor(() => expect(document.activeElement?.tagName).toBe("H1"));
  });

  it("leaves focus that moved on its own, and stops waiting when told", async () => {
    const moved = setUp('<div role="status"></div>');
    focusPageHeading(moved.area);
    moved.area.innerHTML = '<input aria-label="Value" />';
    moved.area.querySelector("input")!.focus();
    moved.area.insertAdjacentHTML("afterbegin", "<h1>Daily Entry</h1>");
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(document.activeElement?.tagName).toBe("INPUT");

    const stopped = setUp("");
    focusPageHeading(stopped.area)();
    stopped.area.innerHTML = "<h1>Reports</h1>";
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(document.activeElement).toBe(stopped.link);
  });

  it("falls back to the page area when no heading shows in time", () => {
    vi.useFakeTimers();
    const { area } = setUp("<p>nothing here</p>");
    focusPageHeading(area);
    vi.advanceTimersByTime(5000);
    expect(document.activeElement).toBe(area);
  });
});
