import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { readThemePalette, useThemePalette } from "./use-theme-palette";

const root = document.documentElement;

afterEach(() => {
  cleanup();
  root.removeAttribute("data-theme");
  root.removeAttribute("style");
});

describe("theme palette", () => {
  it("falls back for missing tokens and takes trimmed ones", () => {
    root.style.setProperty("--purple", "  #123456 ");
    expect(readThemePalette()).toEqual({
      accents: ["#00d4ff", "#123456", "#10b981", "#f59e0b", "#ef4444", "#8b5cf6"],
      background: "#0a0a12",
    });
  });

  it("follows a switch of theme without a remount", async () => {
    root.setAttribute("data-theme", "dark");
    root.style.setProperty("--cyan", "#111111");
    const { result } = renderHook(() => useThemePalette());
    expect(result.current.accents[0]).toBe("#111111");
    root.style.setProperty("--cyan", "#222222");
    await act(async () => root.setAttribute("data-theme", "light"));
    expect(result.current.accents[0]).toBe("#222222");
  });
});
