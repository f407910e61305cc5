import { useTranslation } from "react-i18next";
import type { i18n as I18nInstance } from "i18next";
import { i18n as instance } from "./i18n";

export type TranslateOptions = Record<string, unknown> & {
  count?: number;
  defaultValue?: string;
};
/** A list of keys takes the first that exists. */
export type Translate = (key: string | readonly string[], options?: TranslateOptions) => string;

/**
 * Texts for a component. A bare key is looked up in the first namespace named, and only
 * there; keys of any other namespace are written in full ("common:save").
 */
export function useI18n(namespaces: string | readonly string[] = "common"): {
  t: Translate;
  i18n: I18nInstance;
} {
  const { t, i18n } = useTranslation(namespaces as string | string[], {
    i18n: instance,
    useSuspense: false,
  });
  return { t: t as unknown as Translate, i18n };
}
