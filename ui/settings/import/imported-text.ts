import type { Translate } from "../../i18n/use-i18n";
import type { ImportResult } from "../../store/import";

/** What an import brought in, as the result says it. */
export function importedText(t: Translate, result: ImportResult): string {
  return t("settings:importDoneBody", {
    kpis: result.importedKPIs,
    connections: result.importedConnections,
    entries: result.importedEntries,
    projects: result.importedProjects,
    alerts: result.importedAlerts,
  });
}
