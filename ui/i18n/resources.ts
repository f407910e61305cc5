import type { Resource, ResourceLanguage } from "i18next";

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

const files = import.meta.glob<Texts>(["./locales/*/*.{ts,json}", "!**/*.test.ts"], {
  eager: true,
  import: "default",
});

export const { resources, namespaces } = collectResources(files);
