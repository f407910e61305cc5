import { describe, expect, it } from "vitest";
import { collectResources, loadTexts, type Texts } from "./resources";

function leaves(texts: Texts, prefix = ""): [string, string][] {
  return Object.entries(texts).flatMap(([key, value]) =>
    typeof value === "string" ? [[prefix + key, value]] : leaves(value, `${prefix}${key}.`),
  );
}

const loaded = { en: await loadTexts("en"), de: await loadTexts("de") };
const { namespaces } = loaded.en;

function namespaceOf(language: "en" | "de", namespace: string): Texts {
  return loaded[language].texts[namespace] as Texts;
}

const placeholders = (text: string) =>
  [...text.matchAll(/\{\{\s*(\w+)\s*\}\}/g)].map((m) => m[1]).sort();

describe("text resources", () => {
  it("register the frame's and the KPI pages' namespaces in order, common first", () => {
    expect(loaded.de.namespaces).toEqual(namespaces);
    expect(namespaces.slice(0, 5)).toEqual(["common", "nav", "dashboard", "entry", "kpi"]);
    for (const ns of ["projects", "errors", "templates", "reports"]) {
      expect(namespaces).toContain(ns);
    }
  });

  it.each(namespaces)("%s holds the same keys in English and German", (namespace) => {
    const english = leaves(namespaceOf("en", namespace)).map(([key]) => key);
    const german = leaves(namespaceOf("de", namespace)).map(([key]) => key);
    expect(german).toEqual(english);
  });

  it.each(namespaces)("%s has no empty text and the same placeholders in both", (namespace) => {
    const german = new Map(leaves(namespaceOf("de", namespace)));
    for (const [key, text] of leaves(namespaceOf("en", namespace))) {
      expect(text.trim(), `${namespace}:${key}`).not.toBe("");
      expect(placeholders(german.get(key) ?? ""), `${namespace}:${key}`).toEqual(
        placeholders(text),
      );
    }
  });

  it.each(namespaces)("%s pairs every _one text with an _other text", (namespace) => {
    const keys = new Set(leaves(namespaceOf("en", namespace)).map(([key]) => key));
    for (const key of keys) {
      if (key.endsWith("_one")) expect(keys, key).toContain(key.replace(/_one$/, "_other"));
    }
  });

  it("names the product in the texts that carry it, in both languages", () => {
    const carriers = [
      ["dashboard", "welcome"],
      ["dashboard", "welcomeBody"],
      ["kpi", "bashConfirmBody"],
      ["kpi", "httpConfirmBody"],
      ["reports", "footer"],
    ];
    for (const language of ["en", "de"] as const) {
      for (const [ns, key] of carriers) {
        expect(namespaceOf(language, ns)[key], `${language} ${ns}:${key}`).toContain("Zelvanor");
      }
    }
  });
});

describe("collectResources", () => {
  it("groups files by language and registers unknown namespaces after the known ones", () => {
    const { resources: built, namespaces: order } = collectResources({
      "./locales/en/zeta.ts": { a: "A" },
      "./locales/en/nav.ts": { b: "B" },
      "./locales/de/nav.json": { b: "Bde" },
      "./locales/en/common.ts": { c: "C" },
      "./elsewhere/readme.ts": { ignored: "x" },
    });
    expect(order).toEqual(["common", "nav", "zeta"]);
    expect(built.de.nav).toEqual({ b: "Bde" });
    expect(built.en.zeta).toEqual({ a: "A" });
  });
});
