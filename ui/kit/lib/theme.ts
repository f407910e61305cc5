// The settings file owns the theme; this local copy only lets the next start paint the
// right palette before the settings have been read (see public/theme-boot.js).

export type ThemeSetting = "system" | "light" | "dark";
export type ResolvedTheme = "dark" | "light";

export const THEME_STORAGE_KEY = "zelvanor-theme";
const DARK_QUERY = "(prefers-color-scheme: dark)";

let systemSubscription: { query: MediaQueryList; listener: () => void } | null = null;

function isThemeSetting(value: unknown): value is ThemeSetting {
  return value === "system" || value === "light" || value === "dark";
}

function darkQuery(): MediaQueryList | null {
  try {
    return typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : null;
  } catch {
    return null;
  }
}

export function getThemePreference(): ThemeSetting {
  try {
    const stored = window.localStorage.getItem(THEME_STORAGE_KEY);
    return isThemeSetting(stored) ? stored : "system";
  } catch {
    return "system";
  }
}

export function resolveTheme(preference: ThemeSetting): ResolvedTheme;
export function resolveTheme(preference: string): string;
export function resolveTheme(preference: string): string {
  if (preference !== "system") return preference;
  return darkQuery()?.matches ? "dark" : "light";
}

function applyTheme(theme: string): void {
  document.documentElement.setAttribute("data-theme", theme);
}

export function setThemePreference(preference: ThemeSetting): void {
  if (systemSubscription) {
    systemSubscription.query.removeEventListener("change", systemSubscription.listener);
    systemSubscription = null;
  }
  applyTheme(resolveTheme(preference));
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, preference);
  } catch {
    // Storage full or blocked: the theme still applies for this page life.
  }
  if (preference !== "system") return;
  const query = darkQuery();
  if (!query) return;
  const listener = () => applyTheme(query.matches ? "dark" : "light");
  query.addEventListener("change", listener);
  systemSubscription = { query, listener };
}
