import { afterEach, describe, expect, it, vi } from "vitest";

const locale = vi.fn<() => Promise<string | null>>();
vi.mock("../bridge/os", () => ({ locale: () => locale() }));

import { detectInitialLanguage, normalizeLanguage } from "./language";

afterEach(() => {
  locale.mockReset();
  vi.restoreAllMocks();
});

describe("normalizeLanguage", () => {
  it.each([
    [undefined, "en"],
    [null, "en"],
    ["", "en"],
    ["de", "de"],
    ["DE", "de"],
    ["de-AT", "de"],
    ["de_CH", "de"],
    ["en-US", "en"],
    ["fr", "en"],
    ["pt-BR", "en"],
    ["dE-de", "de"],
  ])("%s gives %s", (tag, expected) => {
    expect(normalizeLanguage(tag)).toBe(expected);
  });
});

describe("detectInitialLanguage", () => {
  function webViewLanguage(value: string) {
    vi.spyOn(navigator, "language", "get").mockReturnValue(value);
  }

  it.each([
    ["de", "en-US", "de"],
    ["en", "de-DE", "en"],
  ])("an explicit %s wins over the system locale %s", async (preference, system, expected) => {
    locale.mockResolvedValue(system);
    expect(await detectInitialLanguage(preference)).toBe(expected);
    expect(locale).not.toHaveBeenCalled();
  });

  it.each([
    ["auto", "de-AT", "de"],
    [undefined, "de_CH", "de"],
    [null, "DE", "de"],
    ["", "fr-FR", "en"],
  ])("setting %s follows the system locale %s", async (preference, system, expected) => {
    webViewLanguage("en-US");
    locale.mockResolvedValue(system);
    expect(await detectInitialLanguage(preference)).toBe(expected);
  });

  it("falls back to the web view's language when the locale is empty or unreadable", async () => {
    webViewLanguage("de-DE");
    locale.mockResolvedValue(null);
    expect(await detectInitialLanguage("auto")).toBe("de");
    locale.mockRejectedValue("plugin:os|locale failed");
    expect(await detectInitialLanguage("auto")).toBe("de");
  });

  it("gives English when nothing is readable", async () => {
    webViewLanguage("");
    locale.mockRejectedValue(new Error("no host"));
    expect(await detectInitialLanguage(undefined)).toBe("en");
  });
});
