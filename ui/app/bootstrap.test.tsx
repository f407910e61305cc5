import { act } from "@testing-library/react";
import { useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../store/config-store", () => ({ loadConfig: vi.fn() }));
vi.mock("../kit/lib/theme", () => ({ setThemePreference: vi.fn() }));
vi.mock("../shell/crash-reporting", () => ({ initCrashReporting: vi.fn(async () => {}) }));
vi.mock("../i18n/i18n", () => ({ initI18n: vi.fn(async () => {}) }));
vi.mock("./app-shell", () => ({
  AppShell: () => <p data-testid="frame">{useLocation().pathname}</p>,
}));

import { initI18n } from "../i18n/i18n";
import { setThemePreference } from "../kit/lib/theme";
import { loadConfig } from "../store/config-store";
import { initCrashReporting } from "../shell/crash-reporting";
import { bootstrap } from "./bootstrap";

beforeEach(() => {
  // Also drops the implementations a test set, so none leaks into the next.
  vi.resetAllMocks();
  document.body.innerHTML = '<div id="root"></div>';
  window.history.replaceState(null, "", "/entry");
});

afterEach(() => {
  document.body.innerHTML = "";
});

const frameText = () => document.querySelector("#root [data-testid=frame]")?.textContent;

describe("bootstrap", () => {
  it("applies the stored theme, consent and language, then renders the frame in the router", async () => {
    vi.mocked(loadConfig).mockResolvedValue({
      theme: "light",
      language: "de",
      crashReportingConsent: true,
    });
    await act(() => bootstrap());
    expect(setThemePreference).toHaveBeenCalledExactlyOnceWith("light");
    expect(initCrashReporting).toHaveBeenCalledExactlyOnceWith(true);
    expect(initI18n).toHaveBeenCalledExactlyOnceWith("de");
    expect(frameText()).toBe("/entry");
  });

  it("starts with the system theme and detected language when nothing is stored", async () => {
    vi.mocked(loadConfig).mockResolvedValue({});
    await act(() => bootstrap());
    expect(setThemePreference).toHaveBeenCalledExactlyOnceWith("system");
    expect(initI18n).toHaveBeenCalledExactlyOnceWith(undefined);
    expect(frameText()).toBe("/entry");
  });

  it("falls back silently to the system theme and detected language when the set-up fails", async () => {
    const log = vi.spyOn(console, "error");
    vi.mocked(loadConfig).mockResolvedValue({ theme: "dark", language: "en" });
    vi.mocked(initI18n).mockRejectedValueOnce(new Error("resources missing"));
    await act(() => bootstrap());
    expect(vi.mocked(setThemePreference).mock.calls).toEqual([["dark"], ["system"]]);
    expect(vi.mocked(initI18n).mock.calls).toEqual([["en"], []]);
    expect(frameText()).toBe("/entry");
    expect(log).not.toHaveBeenCalled();
  });

  it("rejects and renders nothing when the fallback fails too", async () => {
    vi.mocked(loadConfig).mockRejectedValue("read_text_file failed: denied");
    vi.mocked(initI18n).mockRejectedValue(new Error("no translations"));
    await expect(bootstrap()).rejects.toThrow("no translations");
    expect(document.getElementById("root")!.childElementCount).toBe(0);
  });
});
