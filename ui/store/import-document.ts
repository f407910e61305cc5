import { isDayKey } from "./calendar-days";
import { CREDENTIAL_ACCOUNT_PREFIX } from "./connection-store";
import { LeftOutCollector, shownText, type LeftOutList } from "./import-left-out";
import { withoutByteOrderMark } from "./json-file";
import { isUsableAccountName } from "./keychain";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";

// Reading an export document: records that fail their check are left out, named with the
// reason, never fatal; so are the values of a KPI left out, which would belong to nothing.
// Only the document's version and overall shape can fail an import here (its size and its
// limits are checked in import-limits.ts).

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
  /** Records (and day groups) left out, each entry counted. */
  invalidItems: number;
  leftOut: LeftOutList;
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

type FieldCheck = readonly [field: string, holds: (value: unknown) => boolean];

interface RecordRule {
  levels: number;
  /** In the order they are checked; the first that fails is the reason given. */
  fields: readonly FieldCheck[];
}

/** Why a record is left out, or null when it is importable. */
export type RecordFault = { reason: "notRecord" | "tooDeep" } | { reason: "field"; field: string };

const isOneOf = (values: ReadonlySet<string>) => (value: unknown) =>
  typeof value === "string" && values.has(value);

const RULES = {
  project: {
    levels: FLAT,
    fields: [
      ["id", isImportableId],
      ["name", isText],
      ["status", isOneOf(PROJECT_STATUSES)],
    ],
  },
  kpi: {
    levels: WITH_ONE_OBJECT,
    fields: [
      ["id", isImportableId],
      ["name", isText],
      // Greater than 0, as the KPI editor asks: the rating and the gap shown are relative
      // to the target.
      ["target", (value) => isFiniteNumber(value) && value > 0],
      ["direction", (value) => value === "up" || value === "down"],
      ["source", isText],
    ],
  },
  entry: {
    levels: FLAT,
    fields: [
      ["kpiId", isImportableId],
      ["value", isFiniteNumber],
      ["createdAt", isText],
    ],
  },
  connection: {
    levels: WITH_ONE_OBJECT,
    fields: [
      ["id", isImportableId],
      ["connectorId", isFilledText],
      ["credentialRef", isFilledText],
      ["name", isText],
      ["createdAt", isText],
      ["parameters", isPlainObject],
    ],
  },
  alert: {
    levels: FLAT,
    fields: [
      ["id", isFilledText],
      ["kpiId", isText],
      ["kpiName", isText],
      ["previousStatus", isOneOf(KPI_STATUSES)],
      ["newStatus", isOneOf(KPI_STATUSES)],
      ["value", (value) => typeof value === "number"],
      ["timestamp", isFilledText],
      ["dismissed", (value) => typeof value === "boolean"],
    ],
  },
} as const satisfies Record<string, RecordRule>;

export type ImportedRecordKind = keyof typeof RULES;

export function recordFault(kind: ImportedRecordKind, value: unknown): RecordFault | null {
  const rule: RecordRule = RULES[kind];
  if (!isPlainObject(value)) return { reason: "notRecord" };
  if (!fitsDepth(value, rule.levels)) return { reason: "tooDeep" };
  for (const [field, holds] of rule.fields) {
    if (!holds(value[field])) return { reason: "field", field };
  }
  return null;
}

export const isImportableProject = (value: unknown): value is Project =>
  recordFault("project", value) === null;
export const isImportableKpi = (value: unknown): value is KpiDefinition =>
  recordFault("kpi", value) === null;
export const isImportableEntry = (value: unknown): value is Entry =>
  recordFault("entry", value) === null;
export const isImportableConnection = (value: unknown): value is Connection =>
  recordFault("connection", value) === null;
export const isImportableAlert = (value: unknown): value is Alert =>
  recordFault("alert", value) === null;

/** Two entries with the same KPI and creation text are one entry, whatever their values. */
export function importEntryKey(entry: Entry): string {
  return `${entry.kpiId} ${entry.createdAt}`;
}

function parseJsonText(text: string): unknown {
  try {
    return JSON.parse(withoutByteOrderMark(text));
  } catch (error) {
    throw new ImportError((error instanceof Error && error.message) || "Invalid JSON");
  }
}

type Collected = { collector: LeftOutCollector; dropped: number };

const KIND_OF_LIST = {
  projects: "project",
  kpiDefinitions: "kpi",
  alerts: "alert",
  connections: "connection",
} as const;

/**
 * Keeps the valid records with their first occurrence of each id. A repeated id would
 * otherwise become two local records, and two connections sharing one secret.
 */
function keepValid<T extends { id: string }>(
  list: unknown,
  key: keyof typeof KIND_OF_LIST,
  collected: Collected,
): T[] {
  if (!Array.isArray(list)) return [];
  const kind = KIND_OF_LIST[key];
  const nameField = kind === "alert" ? "kpiName" : "name";
  const seen = new Set<string>();
  const kept: T[] = [];
  for (const item of list) {
    const fault = recordFault(kind, item);
    const id = isPlainObject(item) ? item.id : undefined;
    if (fault === null && !seen.has(id as string)) {
      seen.add(id as string);
      kept.push(item as T);
      continue;
    }
    collected.dropped += 1;
    const name = isPlainObject(item) ? shownText(item[nameField]) : undefined;
    collected.collector.add({
      kind,
      id: shownText(id) ?? "",
      ...(name !== undefined ? { name } : {}),
      count: 1,
      ...(fault ?? { reason: "repeatedId" }),
    });
  }
  return kept;
}

interface KpiNames {
  /** Ids of the KPIs imported. */
  kept: ReadonlySet<string>;
  /** Every KPI id the document names, with its name where it gives one. */
  names: ReadonlyMap<string, string | undefined>;
}

function kpiNames(raw: unknown, kept: readonly KpiDefinition[]): KpiNames {
  const names = new Map<string, string | undefined>();
  for (const item of Array.isArray(raw) ? raw : []) {
    if (isPlainObject(item) && typeof item.id === "string" && !names.has(item.id)) {
      names.set(item.id, shownText(item.name));
    }
  }
  return { kept: new Set(kept.map((kpi) => kpi.id)), names };
}

function keepValidDays(groups: Fields, kpis: KpiNames, collected: Collected) {
  const { collector } = collected;
  const entriesOf = (kpiId: unknown, count: number) => {
    const id = shownText(kpiId) ?? "";
    const name = typeof kpiId === "string" ? kpis.names.get(kpiId) : undefined;
    return { kind: "entries" as const, id, ...(name !== undefined ? { name } : {}), count };
  };
  const days: [string, Entry[]][] = [];
  for (const [day, list] of Object.entries(groups)) {
    if (!isDayKey(day) || !Array.isArray(list)) {
      collected.dropped += 1;
      collector.add({
        kind: "day",
        id: shownText(day) ?? "",
        count: Array.isArray(list) ? list.length : 0,
        reason: isDayKey(day) ? "notList" : "notDay",
      });
      continue;
    }
    const entries: Entry[] = [];
    for (const item of list) {
      const fault = recordFault("entry", item);
      const kpiId = isPlainObject(item) ? item.kpiId : undefined;
      if (fault !== null) {
        collector.add({ ...entriesOf(kpiId, 1), ...fault });
      } else if (!kpis.kept.has(kpiId as string) && kpis.names.has(kpiId as string)) {
        // The document holds this KPI, but it is left out.
        collector.add({ ...entriesOf(kpiId, 1), reason: "kpiLeftOut" });
      } else {
        entries.push(item as Entry);
        continue;
      }
      collected.dropped += 1;
    }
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

/** Parses and checks a document; its size is the caller's to check first (import-limits.ts). */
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
  const collected: Collected = { collector: new LeftOutCollector(), dropped: 0 };
  const projects = keepValid<Project>(raw.projects, "projects", collected);
  const kpiDefinitions = keepValid<KpiDefinition>(raw.kpiDefinitions, "kpiDefinitions", collected);
  const entriesByDate = keepValidDays(
    raw.entriesByDate,
    kpiNames(raw.kpiDefinitions, kpiDefinitions),
    collected,
  );
  const alerts = keepValid<Alert>(raw.alerts, "alerts", collected);
  const connections = keepValid<Connection>(raw.connections, "connections", collected);
  return {
    projects,
    kpiDefinitions: kpiDefinitions.map(withoutApproval),
    entriesByDate,
    alerts,
    connections: connections.map(asImportedConnection),
    ...(isText(raw.exportedAt) ? { exportedAt: raw.exportedAt } : {}),
    invalidItems: collected.dropped,
    leftOut: collected.collector.list(),
  };
}
