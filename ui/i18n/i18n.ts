import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { DEFAULT_LANGUAGE, detectInitialLanguage, type Language } from "./language";
import { namespaces, resources } from "./resources";

/** The translation instance for code outside components: i18n.t("ns:key"), i18n.language. */
export const i18n = i18next.createInstance();
i18n.use(initReactI18next);

let initialized = false;

export async function initI18n(preference?: string | null): Promise<void> {
  if (initialized) return;
  const language = await detectInitialLanguage(preference);
  await i18n.init({
    resources,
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

export async function setLanguage(code: Language): Promise<void> {
  await i18n.changeLanguage(code);
}
