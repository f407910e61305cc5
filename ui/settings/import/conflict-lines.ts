import type { Translate } from "../../i18n/use-i18n";
import { getConnector } from "../../automation/connectors/catalogue";
import { formatExact } from "../../store/format-value";
import type { ImportConflict } from "../../store/import";
import type { Connection, KpiDefinition } from "../../store/types";

// The labelled fields shown for one side of an import conflict.

export type ConflictItem =
  | ({ kind: "kpi" } & ImportConflict<KpiDefinition>)
  | ({ kind: "connection" } & ImportConflict<Connection>);

export interface ConflictLine {
  label: string;
  value: string;
}

export function conflictLines(
  t: Translate,
  conflict: ConflictItem,
  side: "local" | "incoming",
): ConflictLine[] {
  if (conflict.kind === "kpi") {
    const kpi = conflict[side];
    const unit = typeof kpi.unit === "string" ? kpi.unit : "";
    // Every digit: two targets that differ only far behind the point must not read the same.
    const target = typeof kpi.target === "number" ? formatExact(kpi.target) : String(kpi.target);
    return [
      { label: t("settings:importFieldName"), value: String(kpi.name) },
      {
        label: t("settings:importFieldTarget"),
        value: unit ? `${target} ${unit}` : target,
      },
      { label: t("settings:importFieldSource"), value: String(kpi.source) },
    ];
  }
  const connection = conflict[side];
  const connector = getConnector(connection.connectorId);
  const values = Object.values(connection.parameters ?? {}).filter(
    (v) => typeof v === "string" && v !== "",
  );
  return [
    { label: t("settings:importFieldName"), value: String(connection.name) },
    {
      label: t("settings:importFieldConnector"),
      value: connector
        ? t(connector.nameKey, { defaultValue: connector.id })
        : String(connection.connectorId),
    },
    {
      label: t("settings:importFieldParameters"),
      value: values.length > 0 ? values.join(" · ") : "—",
    },
  ];
}
