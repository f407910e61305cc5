import { todayKey } from "./calendar-days";
import { listConnections } from "./connection-store";
import { listEntryDates, readEntriesForDates } from "./entry-files";
import { compareText } from "./entry-names";
import { toJsonText } from "./json-file";
import type { Alert, Connection, Entry, FetchLogItem, KpiDefinition, Project } from "./types";
import { readAlerts, readFetchLog, readKpiDefinitions, readProjects } from "./workspace-files";

// The whole workspace as one JSON document (read back by the import) and every recorded
// value as a CSV file for spreadsheets. Settings, reminder settings and secrets stay out.

export interface ExportDocument {
  exportedAt: string;
  version: 1;
  projects: Project[];
  kpiDefinitions: KpiDefinition[];
  entriesByDate: Record<string, Entry[]>;
  alerts: Alert[];
  fetchLog: FetchLogItem[];
  connections: Connection[];
}

export const CSV_HEADER = "kpiId,kpiName,projectName,date,value,createdAt";

export function exportDateStamp(): string {
  return todayKey();
}

export const jsonExportFileName = (key: string) => `zelvanor-export-${key}.json`;
export const csvExportFileName = (key: string) => `zelvanor-entries-${key}.csv`;

/**
 * Every day that has entry files, ascending, each with its entries oldest first. One batched
 * read serves all days; a day whose files are all unreadable still gets its (empty) list.
 */
async function readAllEntriesByDay(): Promise<[string, Entry[]][]> {
  const [dates, byDay] = await Promise.all([listEntryDates(), readEntriesForDates()]);
  const days = [...new Set([...dates, ...byDay.keys()])].sort(compareText);
  return days.map((day) => [day, byDay.get(day) ?? []]);
}

export async function buildJsonExport(): Promise<string> {
  const [projects, kpiDefinitions, entryDays, alerts, fetchLog, connections] = await Promise.all([
    readProjects(),
    readKpiDefinitions(),
    readAllEntriesByDay(),
    readAlerts(),
    readFetchLog(),
    listConnections(),
  ]);
  const document: ExportDocument = {
    exportedAt: new Date().toISOString(),
    version: 1,
    projects,
    kpiDefinitions,
    entriesByDate: Object.fromEntries(entryDays),
    alerts,
    fetchLog,
    connections,
  };
  return toJsonText(document);
}

export function csvField(text: string): string {
  return /[",\n\r]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** Numbers as their shortest round-trip text (1e+21, 1.5e-7); a hand-edited value stays one field. */
function csvValue(value: unknown): string {
  return typeof value === "number" ? String(value) : csvField(String(value ?? ""));
}

export async function buildCsvExport(): Promise<string> {
  const [projects, kpis, entryDays] = await Promise.all([
    readProjects(),
    readKpiDefinitions(),
    readAllEntriesByDay(),
  ]);
  // Maps, not objects: imported ids may be any text, "__proto__" included.
  const projectNames = new Map(projects.map((p) => [p.id, p.name]));
  const kpiColumns = new Map(
    kpis.map((k) => [
      k.id,
      { name: k.name, projectName: (k.projectId && projectNames.get(k.projectId)) || "" },
    ]),
  );
  const lines = [CSV_HEADER];
  for (const [day, entries] of entryDays) {
    for (const entry of entries) {
      const kpi = kpiColumns.get(entry.kpiId);
      lines.push(
        [
          csvField(entry.kpiId),
          csvField(String(kpi?.name ?? "")),
          csvField(String(kpi?.projectName ?? "")),
          csvField(day),
          csvValue(entry.value),
          csvField(String(entry.createdAt ?? "")),
        ].join(","),
      );
    }
  }
  return "\uFEFF" + lines.join("\r\n");
}
