import { isDayKey } from "./calendar-days";
import { CREDENTIAL_ACCOUNT_PREFIX } from "./connection-store";
import { withoutByteOrderMark } from "./json-file";
import { isUsableAccountName } from "./keychain";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";

// Reading an export document: records that fail their check are dropped and counted, never
// fatal. Only the document's size, version and overall shape can fail an import.

/** Larger documents are refused before they are parsed. */
export const MAX_IMPORT_BYTES = 100 * 1024 * 1024;
export const EXPORT_VERSION = 1;
/** Ids become file and secret-store names: they must survive both unchanged. */
export const MAX_ID_LENGTH = 64;

export class ImportError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ImportError";
  }
}

export interface ImportDocument {
  projects: Project[];
  kpiDefinitions: KpiDefinition[];
  /** Days in document order, each with its valid entries in document order. */
  entriesByDate: Record<string, Entry[]>;
  alerts: Alert[];
  connections: Connection[];
  exportedAt?: string;
  invalidItems: number;
}

type Fields = Record<string, unknown>;

const PROJECT_STATUSES = new Set(["active", "completed", "on-hold"]);
const KPI_STATUSES = new Set(["on-track", "at-risk", "off-track", "broken"]);

export function isPlainObject(value: unknown): value is Fields {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const isText = (value: unknown): value is string => typeof value === "string";
const isFilledText = (value: unknown): value is string => isText(value) && value !== "";
const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

/**
 * Non-empty, at most 64 characters, with no blank, control or format character anywhere: the
 * rule of secret-store account names, since a connection's id names its account.
 */
export function isImportableId(value: unknown): value is string {
  return isFilledText(value) && value.length <= MAX_ID_LENGTH && isUsableAccountName(value);
}

/** Whether the value holds containers no more than `levels` deep (a record is one level). */
function fitsDepth(value: unknown, levels: number): boolean {
  if (typeof value !== "object" || value === null) return true;
  if (levels === 0) return false;
  const members = Array.isArray(value) ? value : Object.values(value);
  return members.every((member) => fitsDepth(member, levels - 1));
}

// How deep each record nests in the format: KPIs hold their request headers and connections
// their parameters; every other record holds plain values.
const FLAT = 1;
const WITH_ONE_OBJECT = 2;

export function isImportableProject(value: unknown): value is Project {
  return (
    isPlainObject(value) &&
    fitsDepth(value, FLAT) &&
    isImportableId(value.id) &&
    isText(value.name) &&
    PROJECT_STATUSES.has(value.status as string)
  );
}

export function isImportableKpi(value: unknown): value is KpiDefinition {
  return (
    isPlainObject(value) &&
    fitsDepth(value, WITH_ONE_OBJECT) &&
    isImportableId(value.id) &&
    isText(value.name) &&
    isFiniteNumber(value.target) &&
    value.target > 0 &&
    (value.direction === "up" || value.direction === "down") &&
    isText(value.source)
  );
}

export function isImportableEntry(value: unknown): value is Entry {
  return (
    isPlainObject(value) &&
    fitsDepth(value, FLAT) &&
    isImportableId(value.kpiId) &&
    isFiniteNumber(value.value) &&
    isText(value.createdAt)
  );
}

export function isImportableConnection(value: unknown): value is Connection {
  return (
    isPlainObject(value) &&
    fitsDepth(value, WITH_ONE_OBJECT) &&
    isImportableId(value.id) &&
    isFilledText(value.connectorId) &&
    isFilledText(value.credentialRef) &&
    isText(value.name) &&
    isText(value.createdAt) &&
    isPlainObject(value.parameters)
  );
}

export function isImportableAlert(value: unknown): value is Alert {
  return (
    isPlainObject(value) &&
    fitsDepth(value, FLAT) &&
    isFilledText(value.id) &&
    isText(value.kpiId) &&
    isText(value.kpiName) &&
    KPI_STATUSES.has(value.previousStatus as string) &&
    KPI_STATUSES.has(value.newStatus as string) &&
    typeof value.value === "number" &&
    isFilledText(value.timestamp) &&
    typeof value.dismissed === "boolean"
  );
}

/** Two entries with the same KPI and creation text are one entry, whatever their values. */
export function importEntryKey(entry: Entry): string {
  return `${entry.kpiId} ${entry.createdAt}`;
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

function isTooLarge(text: string): boolean {
  // Every code unit takes at least one byte and at most three.
  if (text.length > MAX_IMPORT_BYTES) return true;
  return text.length * 3 > MAX_IMPORT_BYTES && utf8Length(text) > MAX_IMPORT_BYTES;
}

function parseJsonText(text: string): unknown {
  if (isTooLarge(text)) {
    throw new ImportError("The file is larger than 100 MB and was not read as an export");
  }
  try {
    return JSON.parse(withoutByteOrderMark(text));
  } catch (error) {
    throw new ImportError((error instanceof Error && error.message) || "Invalid JSON");
  }
}

/**
 * Keeps the valid records with their first occurrence of each id. A repeated id would
 * otherwise become two local records, and two connections sharing one secret.
 */
function keepValid<T extends { id: string }>(
  list: unknown,
  isValid: (value: unknown) => value is T,
  counter: { dropped: number },
): T[] {
  if (!Array.isArray(list)) return [];
  const seen = new Set<string>();
  const kept: T[] = [];
  for (const item of list) {
    if (isValid(item) && !seen.has(item.id)) {
      seen.add(item.id);
      kept.push(item);
    } else {
      counter.dropped += 1;
    }
  }
  return kept;
}

function keepValidDays(groups: Fields, counter: { dropped: number }): Record<string, Entry[]> {
  const days: [string, Entry[]][] = [];
  for (const [day, list] of Object.entries(groups)) {
    if (!isDayKey(day) || !Array.isArray(list)) {
      counter.dropped += 1;
      continue;
    }
    const entries = list.filter(isImportableEntry);
    counter.dropped += list.length - entries.length;
    if (entries.length > 0) days.push([day, entries]);
  }
  // Day keys are never integer-like, so the object keeps the document's order.
  return Object.fromEntries(days);
}

/** An imported shell or HTTP source must be approved again on this computer. */
function withoutApproval(kpi: KpiDefinition): KpiDefinition {
  const copy = { ...kpi };
  delete copy.commandApprovedHash;
  return copy;
}

/**
 * The document never chooses which stored secret a connection uses: a crafted file could
 * otherwise point a new connection at another connection's secret and send, overwrite or
 * delete it. Every genuine export already holds this value.
 */
function asImportedConnection(connection: Connection): Connection {
  const copy = { ...connection, credentialRef: CREDENTIAL_ACCOUNT_PREFIX + connection.id };
  delete copy.lastValidatedAt;
  delete copy.lastValidationError;
  return copy;
}

export function parseImportDocument(text: string): ImportDocument {
  const raw = parseJsonText(text);
  if (!isPlainObject(raw)) throw new ImportError("Not a Zelvanor export (expected an object)");
  if (raw.version !== undefined && raw.version !== EXPORT_VERSION) {
    throw new ImportError(
      `Unsupported export version ${JSON.stringify(raw.version)} (this version reads version ${EXPORT_VERSION})`,
    );
  }
  if (
    !Array.isArray(raw.projects) ||
    !Array.isArray(raw.kpiDefinitions) ||
    !isPlainObject(raw.entriesByDate)
  ) {
    throw new ImportError(
      "Not a Zelvanor export (missing projects / kpiDefinitions / entriesByDate)",
    );
  }
  const counter = { dropped: 0 };
  const projects = keepValid(raw.projects, isImportableProject, counter);
  const kpiDefinitions = keepValid(raw.kpiDefinitions, isImportableKpi, counter).map(
    withoutApproval,
  );
  const entriesByDate = keepValidDays(raw.entriesByDate, counter);
  const alerts = keepValid(raw.alerts, isImportableAlert, counter);
  const connections = keepValid(raw.connections, isImportableConnection, counter).map(
    asImportedConnection,
  );
  return {
    projects,
    kpiDefinitions,
    entriesByDate,
    alerts,
    connections,
    ...(isText(raw.exportedAt) ? { exportedAt: raw.exportedAt } : {}),
    invalidItems: counter.dropped,
  };
}
