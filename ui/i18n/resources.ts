import type { Resource, ResourceLanguage } from "i18next";
import type { Language } from "./language";

export interface Texts {
  [key: string]: string | Texts;
}

// Registration order of the namespaces. A namespace file that is not listed here is
// registered after these, so a new namespace needs nothing but its two files.
const REGISTRATION_ORDER = [
  "common",
  "nav",
  "dashboard",
  "entry",
  "kpi",
  "projects",
  "settings",
  "logs",
  "errors",
  "scheduler",
  "onboarding",
  "hints",
  "connectors",
  "connections",
  "templates",
  "reports",
];

/** Builds the resource sets from module paths such as "./locales/en/common.ts". */
export function collectResources(files: Record<string, Texts>): {
  resources: Resource;
  namespaces: string[];
} {
  const resources: Resource = {};
  const found = new Set<string>();
  for (const [path, texts] of Object.entries(files)) {
    const match = /\/locales\/([^/]+)\/([^/]+)\.(?:ts|json)$/.exec(path);
    if (!match) continue;
    const [, language, namespace] = match;
    (resources[language] ??= {} as ResourceLanguage)[namespace] = texts;
    found.add(namespace);
  }
  const listed = REGISTRATION_ORDER.filter((ns) => found.has(ns));
  const others = [...found].filter((ns) => !REGISTRATION_ORDER.includes(ns)).sort();
  return { resources, namespaces: [...listed, ...others] };
}

/** One language's texts, and its namespaces in registration order. */
export interface LanguageTexts {
  texts: ResourceLanguage;
  namespaces: string[];
}

// Each language is a chunk of its own: the start loads only the active one, the other
// follows when the user switches to it.
const loaders: Record<Language, () => Promise<{ default: Record<string, Texts> }>> = {
  en: () => import("./texts-en"),
  de: () => import("./texts-de"),
};
const loading = new Map<Language, Promise<LanguageTexts>>();

/** The texts of one language, loaded once; a failed load is tried again on the next call. */
export function loadTexts(language: Language): Promise<LanguageTexts> {
  let pending = loading.get(language);
  if (!pending) {
    pending = loaders[language]().then(({ default: files }) => {
      const { resources, namespaces } = collectResources(files);
      return { texts: resources[language] ?? {}, namespaces };
    });
    pending.catch(() => loading.delete(language));
    loading.set(language, pending);
  }
  return pending;
}
