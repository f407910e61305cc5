import type { Translate } from "../../i18n/use-i18n";
import { formatShown } from "../../store/format-value";
import type { ImportResult } from "../../store/import";

/** What an import brought in, as the result says it. */
export function importedText(t: Translate, result: ImportResult): string {
  return t("settings:importDoneBody", {
    kpis: formatShown(result.importedKPIs, "count"),
    connections: formatShown(result.importedConnections, "count"),
    entries: formatShown(result.importedEntries, "count"),
    projects: formatShown(result.importedProjects, "count"),
    alerts: formatShown(result.importedAlerts, "count"),
  });
}
