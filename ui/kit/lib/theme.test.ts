import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getThemePreference, resolveTheme, setThemePreference, THEME_STORAGE_KEY } from "./theme";
import { fakeColorScheme } from "./theme-test-helpers";

const rootTheme = () => document.documentElement.getAttribute("data-theme");

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});

afterEach(() => {
  // Leave no system subscription behind for the next test.
  fakeColorScheme(false);
  setThemePreference("dark");
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("getThemePreference", () => {
  it.each([
    [null, "system"],
    ["light", "light"],
    ["dark", "dark"],
    ["system", "system"],
    ["blue", "system"],
    ["", "system"],
  ])("stored %j reads as %s", (stored, expected) => {
    if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
    expect(getThemePreference()).toBe(expected);
  });

  it("reads system when local storage throws", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(getThemePreference()).toBe("system");
  });
});

describe("resolveTheme", () => {
  it("follows the system for system and passes the others through", () => {
    fakeColorScheme(true);
    expect(resolveTheme("system")).toBe("dark");
    fakeColorScheme(false);
    expect(resolveTheme("system")).toBe("light");
    expect(resolveTheme("dark")).toBe("dark");
    expect(resolveTheme("light")).toBe("light");
  });

  it("gives light when media queries cannot be evaluated", () => {
    vi.stubGlobal("matchMedia", undefined);
    expect(resolveTheme("system")).toBe("light");
  });
});

describe("setThemePreference", () => {
  it("applies and stores the preference", () => {
    fakeColorScheme(true);
    setThemePreference("light");
    expect(rootTheme()).toBe("light");
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe("light");
  });

  it("follows the system live while system, and stops after an explicit choice", () => {
    const scheme = fakeColorScheme(false);
    setThemePreference("system");
    expect(rootTheme()).toBe("light");
    scheme.switchTo(true);
    expect(rootTheme()).toBe("dark");
    scheme.switchTo(false);
    expect(rootTheme()).toBe("light");

    setThemePreference("dark");
    scheme.switchTo(false);
    expect(rootTheme()).toBe("dark");
    expect(scheme.listenerCount()).toBe(0);
  });

  it("keeps exactly one system listener however often system is chosen", () => {
    const scheme = fakeColorScheme(true);
    setThemePreference("system");
    setThemePreference("system");
    setThemePreference("system");
    expect(scheme.listenerCount()).toBe(1);
  });

  it("still applies the theme when storing fails", () => {
    fakeColorScheme(true);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    setThemePreference("light");
    expect(rootTheme()).toBe("light");
  });
});
