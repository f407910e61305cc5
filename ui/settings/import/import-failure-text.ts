import type { Translate } from "../../i18n/use-i18n";
import { ImportLimitError } from "../../store/import-limits";

// What a failed import tells the user: a refused limit in the page's language, anything
// else as the store worded it.

export function importFailureText(error: unknown, t: Translate, language: string): string {
  if (error instanceof ImportLimitError) {
    const { limit } = error;
    const number = (n: number) => n.toLocaleString(language);
    if (limit.kind === "count") {
      return t("settings:importLimit.count", {
        found: number(limit.count),
        what: t(`settings:importLimit.what.${limit.what}`),
        max: number(limit.max),
      });
    }
    return t("settings:importLimit.text", {
      field: limit.field,
      record: t(`settings:importLimit.record.${limit.record}`),
      id: limit.id,
      length: number(limit.length),
      max: number(limit.max),
    });
  }
  return error instanceof Error ? error.message : String(error);
}
