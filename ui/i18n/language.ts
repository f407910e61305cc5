export type Language = "de" | "en";

export const DEFAULT_LANGUAGE: Language = "en";

/** Any tag that begins with "de" (de-AT, de_CH, DE) is German; everything else English. */
export function normalizeLanguage(tag: string | null | undefined): Language {
  if (!tag) return DEFAULT_LANGUAGE;
  return tag.toLowerCase().startsWith("de") ? "de" : "en";
}

/**
 * The interface language for a stored language setting: an explicit choice wins; "auto" or
 * nothing follows the system locale, then the web view's language, then English.
 */
export async function detectInitialLanguage(preference?: string | null): Promise<Language> {
  if (preference && preference !== "auto") return normalizeLanguage(preference);
  try {
    const { locale } = await import("../bridge/os");
    const answer = await locale();
    if (answer) return normalizeLanguage(answer);
  } catch {
    // An unreadable system locale falls back to the web view's language.
  }
  const webViewLanguage = typeof navigator === "undefined" ? "" : navigator.language;
  return webViewLanguage ? normalizeLanguage(webViewLanguage) : DEFAULT_LANGUAGE;
}
