import { CREDENTIAL_ACCOUNT_PREFIX } from "./connection-store";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";

// Reading an export document: records that fail their check are dropped and counted, never
// fatal. Only the document's overall shape can fail an import.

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
const CALENDAR_DAY = /^\d{4}-\d{2}-\d{2}$/;

export function isPlainObject(value: unknown): value is Fields {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const isText = (value: unknown): value is string => typeof value === "string";
const isFilledText = (value: unknown): value is string => isText(value) && value !== "";
const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

export function isImportableProject(value: unknown): value is Project {
  return (
    isPlainObject(value) &&
    isFilledText(value.id) &&
    isText(value.name) &&
    PROJECT_STATUSES.has(value.status as string)
  );
}

export function isImportableKpi(value: unknown): value is KpiDefinition {
  return (
    isPlainObject(value) &&
    isFilledText(value.id) &&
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
    isFilledText(value.kpiId) &&
    isFiniteNumber(value.value) &&
    isText(value.createdAt)
  );
}

export function isImportableConnection(value: unknown): value is Connection {
  return (
    isPlainObject(value) &&
    isFilledText(value.id) &&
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

function parseJsonText(text: string): unknown {
  try {
    return JSON.parse(text);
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
    if (!CALENDAR_DAY.test(day) || !Array.isArray(list)) {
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
