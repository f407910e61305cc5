import { useMemo } from "react";
import { setLanguage } from "../i18n/i18n";
import type { Language } from "../i18n/language";
import { useI18n } from "../i18n/use-i18n";
import { parseLocalDate } from "./calendar-days";
import { dateFormat } from "./format-value";

// Dates, times and numbers in the interface language and the local time zone. The
// formatters keep their identity until the language changes, so pages can use them as
// effect dependencies.

export interface LocaleFormatters {
  locale: string;
  /** A Date, a day key (read as that local day) or a timestamp (its instant). */
  formatDate: (date: Date | string, options?: Intl.DateTimeFormatOptions) => string;
  /** A timestamp's instant as two-digit hour and minute, plus or overridden by `options`. */
  formatTime: (time: Date | string, options?: Intl.DateTimeFormatOptions) => string;
  formatNumber: (value: number, options?: Intl.NumberFormatOptions) => string;
  changeLanguage: (language: Language) => Promise<void>;
}

export function useFormat(): LocaleFormatters {
  const { i18n } = useI18n();
  const locale = i18n.language || "en";
  return useMemo(() => {
    return {
      locale,
      formatDate: (date, options) => dateFormat(locale, options).format(parseLocalDate(date)),
      formatTime: (time, options) =>
        dateFormat(locale, { hour: "2-digit", minute: "2-digit", ...options }).format(
          new Date(time),
        ),
      formatNumber: (value, options) => new Intl.NumberFormat(locale, options).format(value),
      changeLanguage: setLanguage,
    };
  }, [locale]);
}
