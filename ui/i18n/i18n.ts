import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { DEFAULT_LANGUAGE, detectInitialLanguage, type Language } from "./language";
import { loadTexts } from "./resources";

/** The translation instance for code outside components: i18n.t("ns:key"), i18n.language. */
export const i18n = i18next.createInstance();
i18n.use(initReactI18next);

let initialized = false;

/**
 * Starts with the active language's texts only. English stays the fallback language but is
 * not loaded for German: the locale tests keep both languages' keys the same, so a German
 * lookup never falls back to an English text.
 */
export async function initI18n(preference?: string | null): Promise<void> {
  if (initialized) return;
  const language = await detectInitialLanguage(preference);
  const { texts, namespaces } = await loadTexts(language);
  await i18n.init({
    resources: { [language]: texts },
    lng: language,
    fallbackLng: DEFAULT_LANGUAGE,
    ns: namespaces,
    defaultNS: "common",
    // Values are only ever rendered as React text, never as markup, so escaping here
    // would show entities to the user instead of protecting anything.
    interpolation: { escapeValue: false },
    returnNull: false,
    react: { useSuspense: false },
  });
  initialized = true;
}

let requested: Language | undefined;

/** Switches once the language's texts are in; of overlapping calls the last one wins. */
export async function setLanguage(code: Language): Promise<void> {
  requested = code;
  const { texts } = await loadTexts(code);
  if (requested !== code) return;
  // Merged under what is there: texts added at run time stay.
  for (const [namespace, bundle] of Object.entries(texts)) {
    i18n.addResourceBundle(code, namespace, bundle, true, false);
  }
  await i18n.changeLanguage(code);
}
