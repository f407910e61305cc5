import { ImportError, type ImportDocument } from "./import-document";

// What one import may bring in. A hostile or broken file must not fill the workspace with
// more than the application can show: every list is read whole by the pages, and every
// entry is a file of its own. The limits lie far above what a team tracks by hand or with
// its sources (a few hundred KPIs with years of daily values), and at the largest accepted
// import the dashboard still answers a click within a second (bench/import-limits.mjs).

export const IMPORT_COUNT_LIMITS = {
  projects: 1_000,
  kpis: 1_000,
  connections: 500,
  entries: 200_000,
  alerts: 1_000,
} as const;

export type ImportCounted = keyof typeof IMPORT_COUNT_LIMITS;

/**
 * Characters (UTF-16 code units, as the page counts) per text field. Names and units are
 * shown on cards and in lists; descriptions, commands, URLs and header or parameter values
 * hold what their sources need (a long query, a short script, a token).
 */
export const IMPORT_TEXT_LIMITS = {
  name: 300,
  unit: 50,
  description: 5_000,
  command: 20_000,
  url: 8_192,
  value: 8_192,
  other: 1_000,
} as const;

/** Keys of a record's map (HTTP headers, connection parameters), and how many it may hold. */
export const MAX_MAP_KEY_LENGTH = 256;
export const MAX_MAP_SIZE = 100;

export type ImportRecordKind = "project" | "kpi" | "connection" | "entry" | "alert";

export type ImportLimit =
  | { kind: "count"; what: ImportCounted; count: number; max: number }
  | {
      kind: "text";
      record: ImportRecordKind;
      /** The record's id (an entry's KPI id), cut to 64 characters. */
      id: string;
      /** The field as the file names it; a map's member as "map.key". */
      field: string;
      length: number;
      max: number;
    };

/** A refusal of the whole import; `limit` says which limit, for a text in either language. */
export class ImportLimitError extends ImportError {
  readonly limit: ImportLimit;

  constructor(limit: ImportLimit) {
    const shown = limit.kind === "text" ? { ...limit, id: cut(limit.id) } : limit;
    super(englishText(shown));
    this.limit = shown;
    this.name = "ImportLimitError";
  }
}

/** An alert's id is not bounded by the document's check; a message must not carry 5 MB. */
function cut(id: string): string {
  return id.length > 64 ? `${id.slice(0, 63)}…` : id;
}

function englishText(limit: ImportLimit): string {
  if (limit.kind === "count") {
    return `The file holds ${limit.count} ${limit.what}; one import takes at most ${limit.max}`;
  }
  return `The ${limit.field} of ${limit.record} "${limit.id}" has ${limit.length} characters; at most ${limit.max} are allowed`;
}

type TextLimitName = keyof typeof IMPORT_TEXT_LIMITS;

const FIELD_LIMITS: Record<ImportRecordKind, Record<string, TextLimitName>> = {
  project: { name: "name", description: "description" },
  kpi: {
    name: "name",
    unit: "unit",
    command: "command",
    httpUrl: "url",
    httpJsonPath: "value",
    httpHeaders: "value",
  },
  connection: { name: "name", parameters: "value" },
  entry: {},
  alert: { kpiName: "name" },
};

function tooLong(record: ImportRecordKind, id: string, field: string, length: number, max: number) {
  return new ImportLimitError({ kind: "text", record, id, field, length, max });
}

/**
 * Every text of the record, its field names and the members of its maps and lists (records
 * nest one level at most, as the document's own check ensures).
 */
function checkRecord(record: ImportRecordKind, id: string, value: object): void {
  const limits = FIELD_LIMITS[record];
  const fields = Object.entries(value);
  if (fields.length > MAX_MAP_SIZE) {
    throw tooLong(record, id, "(fields)", fields.length, MAX_MAP_SIZE);
  }
  for (const [field, member] of fields) {
    if (field.length > MAX_MAP_KEY_LENGTH) {
      throw tooLong(record, id, "(field name)", field.length, MAX_MAP_KEY_LENGTH);
    }
    const max = IMPORT_TEXT_LIMITS[limits[field] ?? "other"];
    if (typeof member === "string") {
      if (member.length > max) throw tooLong(record, id, field, member.length, max);
      continue;
    }
    if (typeof member !== "object" || member === null) continue;
    const items = Object.entries(member);
    if (items.length > MAX_MAP_SIZE) {
      throw tooLong(record, id, `${field} (size)`, items.length, MAX_MAP_SIZE);
    }
    for (const [key, text] of items) {
      if (key.length > MAX_MAP_KEY_LENGTH) {
        throw tooLong(record, id, `${field} (key)`, key.length, MAX_MAP_KEY_LENGTH);
      }
      if (typeof text === "string" && text.length > max) {
        throw tooLong(record, id, `${field}.${key}`, text.length, max);
      }
    }
  }
}

function checkCount(what: ImportCounted, count: number): void {
  const max = IMPORT_COUNT_LIMITS[what];
  if (count > max) throw new ImportLimitError({ kind: "count", what, count, max });
}

/** Throws ImportLimitError at the first limit the document exceeds; writes nothing. */
export function checkImportLimits(document: ImportDocument): void {
  const days = Object.values(document.entriesByDate);
  checkCount("projects", document.projects.length);
  checkCount("kpis", document.kpiDefinitions.length);
  checkCount("connections", document.connections.length);
  checkCount(
    "entries",
    days.reduce((sum, list) => sum + list.length, 0),
  );
  checkCount("alerts", document.alerts.length);
  for (const project of document.projects) checkRecord("project", project.id, project);
  for (const kpi of document.kpiDefinitions) checkRecord("kpi", kpi.id, kpi);
  for (const connection of document.connections) {
    checkRecord("connection", connection.id, connection);
  }
  for (const alert of document.alerts) checkRecord("alert", alert.id, alert);
  for (const list of days) for (const entry of list) checkRecord("entry", entry.kpiId, entry);
}
