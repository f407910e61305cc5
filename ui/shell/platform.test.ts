import { afterEach, describe, expect, it, vi } from "vitest";

async function freshPlatform() {
  vi.resetModules();
  return import("./platform");
}

afterEach(() => {
  delete window.__zelvanorOs;
});

describe("platform", () => {
  it.each([
    { type: "linux", macOS: false, desktop: true, automation: true },
    { type: "macos", macOS: true, desktop: true, automation: true },
    { type: "windows", macOS: false, desktop: true, automation: false },
    { type: "android", macOS: false, desktop: false, automation: false },
  ])("gates features for $type", async ({ type, macOS, desktop, automation }) => {
    window.__zelvanorOs = { type, locale: null };
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe(type);
    expect(await platform.isMacOS()).toBe(macOS);
    expect(await platform.isDesktop()).toBe(desktop);
    expect(await platform.supportsAutomation()).toBe(automation);
  });

  it("reads unknown when the host gave no type, and keeps it", async () => {
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe("unknown");
    expect(await platform.isDesktop()).toBe(false);
    expect(await platform.supportsAutomation()).toBe(false);
    window.__zelvanorOs = { type: "linux", locale: null };
    expect(await platform.getOsType()).toBe("unknown");
  });

  it("reads the type once per page life", async () => {
    window.__zelvanorOs = { type: "linux", locale: "de-DE" };
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe("linux");
    window.__zelvanorOs = { type: "macos", locale: null };
    expect(await platform.isMacOS()).toBe(false);
  });
});

describe("texts that name the Mac", async () => {
  const { default: i18next } = await import("i18next");
  const { loadTexts } = await import("../i18n/resources");
  const { systemTextKeys } = await import("./platform");
  const languages = ["en", "de"] as const;
  const loaded = Object.fromEntries(
    await Promise.all(languages.map(async (l) => [l, (await loadTexts(l)).texts] as const)),
  );
  const i18n = i18next.createInstance();
  await i18n.init({ resources: loaded, lng: "en", interpolation: { escapeValue: false } });

  const APPLE = /\bMacs?\b|macOS|[Kk]eychain|iCloud/;
  // Shown only where the Mac is not, or offered only on macOS.
  const MAC_ONLY = ["errors:shellOnlyMac", "settings:useICloud", "hints:tryICloudSync."];
  type Tree = { [key: string]: string | Tree };
  const leaves = (tree: Tree, prefix: string): [string, string][] =>
    Object.entries(tree).flatMap(([key, value]) =>
      typeof value === "string" ? [[prefix + key, value]] : leaves(value, `${prefix}${key}.`),
    );
  const naming = Object.entries(loaded.en as Tree)
    .flatMap(([ns, tree]) => leaves(tree as Tree, `${ns}:`))
    .filter(([key, text]) => APPLE.test(text) && !key.endsWith("Local"))
    .map(([key]) => key)
    .filter((key) => !MAC_ONLY.some((skip) => key.startsWith(skip)));

  it("finds the texts to check", () => {
    expect(naming).toEqual(
      expect.arrayContaining([
        "kpi:source_bash_desc",
        "settings:themeHint",
        "connections:card.description",
        "settings:exportDataHint",
        "errors:credentialsMissing",
      ]),
    );
  });

  it.each(
    languages.flatMap((language) =>
      [
        { type: "macos", own: false },
        { type: "linux", own: true },
        { type: "unknown", own: true },
      ].map((row) => ({ language, ...row })),
    ),
  )("on $type in $language: the Mac wording only on macOS", ({ language, type, own }) => {
    const t = i18n.getFixedT(language);
    for (const key of naming) {
      const shown = t(systemTextKeys(key, type), { name: "X" });
      const part = t(key, { name: "X" });
      if (own) {
        expect(shown, key).not.toMatch(APPLE);
        // German names the Mac's keychain "Schlüsselbund" alone.
        if (language === "de") expect(shown, key).not.toMatch(/Schlüsselbund(?! deines Systems)/);
        expect(shown, key).not.toBe("");
      } else expect(shown, key).toBe(part);
    }
  });
});
