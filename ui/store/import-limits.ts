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

/**
 * The whole document, in UTF-8 bytes, checked before it is parsed. An export at the count
 * limits (1,000 KPIs with 300-character names, 200,000 values) takes about 25 MB, so it is
 * accepted with its fetch log. Texts may fill the same room instead; the definitions are read
 * whole on every page, and at this size they still let a dashboard click answer within a
 * second (bench/import-limits.mjs, with the definitions padded); at 32 MB they did not.
 */
export const MAX_IMPORT_BYTES = 28 * 1024 * 1024;

export type ImportRecordKind = "project" | "kpi" | "connection" | "entry" | "alert";

export type ImportLimit =
  | { kind: "bytes"; size: number; max: number }
  | { kind: "count"; what: ImportCounted; count: number; max: number }
  | {
      /** Characters of a text: a field's value, or the name of a field or of a map's member. */
      kind: "text" | "fieldName" | "memberName";
      record: ImportRecordKind;
      /** The record's id (an entry's KPI id), cut to 64 characters. */
      id: string;
      /** The field as the file names it. */
      field: string;
      /** The member of the field's map, for a member's value. */
      member?: string;
      length: number;
      max: number;
    }
  | {
      /** How many fields a record holds, or (with `field`) how many members one of its maps. */
      kind: "members";
      record: ImportRecordKind;
      id: string;
      field?: string;
      count: number;
      max: number;
    };

/** A refusal of the whole import; `limit` says which limit, for a text in either language. */
export class ImportLimitError extends ImportError {
  readonly limit: ImportLimit;

  constructor(limit: ImportLimit) {
    const shown = { ...limit };
    // Texts of the document, shown in a message: an alert's id or a map's key is not bounded
    // by the document's check, and a message must not carry 5 MB.
    if ("id" in shown) shown.id = cut(shown.id);
    if ("field" in shown && shown.field !== undefined) shown.field = cut(shown.field);
    if ("member" in shown && shown.member !== undefined) shown.member = cut(shown.member);
    super(englishText(shown));
    this.limit = shown;
    this.name = "ImportLimitError";
  }
}

function cut(id: string): string {
  return id.length > 64 ? `${id.slice(0, 63)}…` : id;
}

/** For the console; the user reads the translated text of the settings page. */
function englishText(limit: ImportLimit): string {
  switch (limit.kind) {
    case "bytes":
      return `The file holds ${limit.size} bytes; one import reads at most ${limit.max}`;
    case "count":
      return `The file holds ${limit.count} ${limit.what}; one import takes at most ${limit.max}`;
    case "members":
      return `${limit.field ? `The ${limit.field} of ` : ""}${limit.record} "${limit.id}" holds ${limit.count} ${limit.field ? "members" : "fields"}; at most ${limit.max} are allowed`;
    default: {
      const what =
        limit.kind === "text" ? "" : ` ${limit.kind === "fieldName" ? "field" : "member"} name`;
      const field = limit.member !== undefined ? `${limit.field}.${limit.member}` : limit.field;
      return `The${what} ${field} of ${limit.record} "${limit.id}" has ${limit.length} characters; at most ${limit.max} are allowed`;
    }
  }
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

/**
 * Every text of the record, its field names and the members of its maps and lists (records
 * nest one level at most, as the document's own check ensures).
 */
function checkRecord(record: ImportRecordKind, id: string, value: object): void {
  const limits = FIELD_LIMITS[record];
  const refuse = (limit: Omit<ImportLimit & { kind: "text" }, "record" | "id" | "kind">) =>
    new ImportLimitError({ kind: "text", record, id, ...limit });
  const fields = Object.entries(value);
  if (fields.length > MAX_MAP_SIZE) {
    throw new ImportLimitError({
      kind: "members",
      record,
      id,
      count: fields.length,
      max: MAX_MAP_SIZE,
    });
  }
  for (const [field, member] of fields) {
    if (field.length > MAX_MAP_KEY_LENGTH) {
      throw new ImportLimitError({
        kind: "fieldName",
        record,
        id,
        field,
        length: field.length,
        max: MAX_MAP_KEY_LENGTH,
      });
    }
    const max = IMPORT_TEXT_LIMITS[limits[field] ?? "other"];
    if (typeof member === "string") {
      if (member.length > max) throw refuse({ field, length: member.length, max });
      continue;
    }
    if (typeof member !== "object" || member === null) continue;
    const items = Object.entries(member);
    if (items.length > MAX_MAP_SIZE) {
      throw new ImportLimitError({
        kind: "members",
        record,
        id,
        field,
        count: items.length,
        max: MAX_MAP_SIZE,
      });
    }
    for (const [key, text] of items) {
      if (key.length > MAX_MAP_KEY_LENGTH) {
        throw new ImportLimitError({
          kind: "memberName",
          record,
          id,
          field,
          member: key,
          length: key.length,
          max: MAX_MAP_KEY_LENGTH,
        });
      }
      if (typeof text === "string" && text.length > max) {
        throw refuse({ field, member: key, length: text.length, max });
      }
    }
  }
}

/** UTF-8 size, counted without encoding a copy of a large text. */
function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length) {
      bytes += 4;
      i++;
    } else bytes += 3;
  }
  return bytes;
}

/** Refuses a document over MAX_IMPORT_BYTES; run before the text is parsed. */
export function checkImportSize(text: string): void {
  // Every code unit takes at least one byte and at most three.
  if (text.length * 3 <= MAX_IMPORT_BYTES) return;
  const size = utf8Length(text);
  if (size > MAX_IMPORT_BYTES) {
    throw new ImportLimitError({ kind: "bytes", size, max: MAX_IMPORT_BYTES });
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
