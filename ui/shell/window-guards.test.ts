import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("./crash-reporting", () => ({ captureError: vi.fn() }));

import { captureError } from "./crash-reporting";
import { reportUnhandledRejection, suppressContextMenu } from "./window-guards";

function rightClick(target: Element): boolean {
  const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
  target.addEventListener("contextmenu", (e) => suppressContextMenu(e as MouseEvent), {
    once: true,
  });
  target.dispatchEvent(event);
  return event.defaultPrevented;
}

afterEach(() => {
  document.body.innerHTML = "";
  window.getSelection()?.removeAllRanges();
  vi.restoreAllMocks();
});

describe("context menu", () => {
  it.each([
    ["plain text", "<p id=t>hello</p>", true],
    ["a button", "<button id=t>Save</button>", true],
    ["a text field", "<input id=t>", false],
    ["a text area", "<textarea id=t></textarea>", false],
    ["editable content", "<div id=t contenteditable='true'>x</div>", false],
    [
      "an element inside editable content",
      "<div contenteditable='true'><b id=t>x</b></div>",
      false,
    ],
  ])("on %s: suppressed is %s", (_, html, suppressed) => {
    document.body.innerHTML = html;
    expect(rightClick(document.getElementById("t")!)).toBe(suppressed);
  });

  it("shows the web view's menu when text is selected", () => {
    document.body.innerHTML = "<p id=t>some words</p>";
    const paragraph = document.getElementById("t")!;
    const range = document.createRange();
    range.selectNodeContents(paragraph);
    window.getSelection()!.addRange(range);
    expect(rightClick(paragraph)).toBe(false);
  });
});

describe("unhandled rejections", () => {
  it("are logged with their tag and reported, and not cancelled", () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const reason = new Error("lost write");
    const event = new Event("unhandledrejection", { cancelable: true }) as PromiseRejectionEvent;
    Object.defineProperty(event, "reason", { value: reason });
    reportUnhandledRejection(event);
    expect(log).toHaveBeenCalledWith("[unhandledrejection]", reason);
    expect(captureError).toHaveBeenCalledWith(reason);
    expect(event.defaultPrevented).toBe(false);
  });
});
