import type { Translate } from "../../i18n/use-i18n";
import { ImportLimitError, type ImportLimit } from "../../store/import-limits";

// What a failed import tells the user: a refused limit in the page's language, with each field
// named as the application names it and each count saying what it counts; anything else as
// the store worded it.

/** Fields with a name of their own in the texts; any other is named as the file names it. */
const NAMED_FIELDS = new Set([
  "name",
  "unit",
  "description",
  "command",
  "httpUrl",
  "httpJsonPath",
  "kpiName",
  "createdAt",
]);
const NAMED_MAPS = new Set(["httpHeaders", "parameters"]);

const MEGABYTE = 1024 * 1024;

function limitText(limit: ImportLimit, t: Translate, language: string): string {
  const number = (n: number, digits = 0) =>
    n.toLocaleString(language, { maximumFractionDigits: digits });
  const key = (name: string) => `settings:importLimit.${name}`;
  if (limit.kind === "bytes") {
    return t(key("bytes"), {
      size: number(limit.size / MEGABYTE, 1),
      max: number(limit.max / MEGABYTE, 1),
    });
  }
  if (limit.kind === "count") {
    return t(key("count"), {
      found: number(limit.count),
      what: t(key(`what.${limit.what}`)),
      max: number(limit.max),
    });
  }
  const place = { record: t(key(`record.${limit.record}`)), id: limit.id, max: number(limit.max) };
  const map = (field: string | undefined) =>
    field === undefined ? "fields" : NAMED_MAPS.has(field) ? field : "other";
  const counted = (field: string | undefined) => t(key(`counted.${map(field)}`), { field });
  if (limit.kind === "members") {
    return t(key("members"), { ...place, found: number(limit.count), what: counted(limit.field) });
  }
  const length = number(limit.length);
  if (limit.kind === "fieldName") {
    return t(key("memberName"), { ...place, length, what: counted(undefined) });
  }
  if (limit.kind === "memberName") {
    return t(key("memberName"), { ...place, length, what: counted(limit.field) });
  }
  const field =
    limit.member !== undefined
      ? t(key(`member.${map(limit.field)}`), { name: limit.member, field: limit.field })
      : NAMED_FIELDS.has(limit.field)
        ? t(key(`field.${limit.field}`))
        : t(key("field.other"), { name: limit.field });
  return t(key("text"), { ...place, length, field });
}

export function importFailureText(error: unknown, t: Translate, language: string): string {
  if (error instanceof ImportLimitError) return limitText(error.limit, t, language);
  return error instanceof Error ? error.message : String(error);
}
