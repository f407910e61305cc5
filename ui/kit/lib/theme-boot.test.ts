import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeColorScheme } from "./theme-test-helpers";

// The pre-paint script is a plain classic script served from public/; run its real text.
const source = readFileSync(resolve(import.meta.dirname, "../../public/theme-boot.js"), "utf8");
const runBootScript = () => new Function(source)();
const rootTheme = () => document.documentElement.getAttribute("data-theme");

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("theme-boot.js", () => {
  it.each([
    // stored, system is dark, expected
    ["light", true, "light"],
    ["dark", false, "dark"],
    [null, true, "dark"],
    [null, false, "light"],
    ["", false, "light"],
    ["system", true, "dark"],
    ["system", false, "light"],
    // Unknown text is written as it is; the dark palette shows until the bootstrap runs.
    ["blue", false, "blue"],
  ] as const)("stored %j with a dark system %s paints %s", (stored, dark, expected) => {
    fakeColorScheme(dark);
    if (stored !== null) localStorage.setItem("zelvanor-theme", stored);
    runBootScript();
    expect(rootTheme()).toBe(expected);
  });

  it("paints dark when local storage throws", () => {
    fakeColorScheme(false);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    runBootScript();
    expect(rootTheme()).toBe("dark");
  });

  it("paints dark when media queries are unavailable", () => {
    vi.stubGlobal("matchMedia", undefined);
    runBootScript();
    expect(rootTheme()).toBe("dark");
  });

  it("does not subscribe to system changes", () => {
    const scheme = fakeColorScheme(true);
    runBootScript();
    expect(scheme.listenerCount()).toBe(0);
  });
});
