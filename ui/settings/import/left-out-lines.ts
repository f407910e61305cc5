import type { Translate } from "../../i18n/use-i18n";
import type { LeftOutList, LeftOutRecord } from "../../store/import-left-out";

// One line per record an import leaves out: what it is, by the name the user gave it, and
// why, in the page's language.

/** Fields named in the reasons; an id has a reason of its own. */
const NAMED_FIELDS = new Set([
  "name",
  "status",
  "direction",
  "source",
  "connectorId",
  "credentialRef",
  "createdAt",
  "parameters",
  "value",
  "kpiName",
  "previousStatus",
  "newStatus",
  "timestamp",
  "dismissed",
]);

function reasonText(t: Translate, record: LeftOutRecord): string {
  const key = (name: string) => `settings:importLeftOut.reason.${name}`;
  if (record.reason !== "field") return t(key(record.reason));
  const field = record.field ?? "";
  if (field === "id" || field === "kpiId") return t(key("id"));
  if (field === "target") return t(key("target"));
  // A field the application does not know is named as the file names it.
  const label = NAMED_FIELDS.has(field) ? t(`settings:importLeftOut.field.${field}`) : field;
  return t(key("field"), { field: label });
}

export function leftOutLine(t: Translate, record: LeftOutRecord, language: string): string {
  const label = record.name || record.id;
  const shown = label
    ? t("settings:importLeftOut.quoted", { text: label })
    : t("settings:importLeftOut.noId");
  const count = record.count;
  const what = t(`settings:importLeftOut.kind.${record.kind}`, {
    label: shown,
    count,
    amount: count.toLocaleString(language),
  });
  return t("settings:importLeftOut.line", { what, why: reasonText(t, record) });
}

/** Every listed line, then how many more there are. */
export function leftOutLines(t: Translate, list: LeftOutList, language: string): string[] {
  const lines = list.records.map((record) => leftOutLine(t, record, language));
  if (list.notListed > 0) {
    lines.push(
      t("settings:importLeftOut.notListed", {
        count: list.notListed,
        amount: list.notListed.toLocaleString(language),
      }),
    );
  }
  return lines;
}
