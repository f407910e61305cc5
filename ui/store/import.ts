import {
  credentialAccount,
  listConnections,
  ownsCredentialAccount,
  readConnectionCredentials,
  readConnectionsFile,
  withConnectionListQueue,
  writeConnectionsFile,
} from "./connection-store";
import { notifyDataChanged } from "./data-events";
import { keychainDelete } from "./keychain";
import { readEntriesForDates, writeEntries, type DayEntry } from "./entry-files";
import { compareText } from "./entry-names";
import {
  ImportError,
  importEntryKey,
  parseImportDocument,
  type ImportDocument,
} from "./import-document";
import { checkImportLimits } from "./import-limits";
import type { Alert, Connection, Entry, KpiDefinition } from "./types";
import {
  ALERTS_FILE,
  KPI_DEFINITIONS_FILE,
  MAX_ALERTS,
  PROJECTS_FILE,
  readAlerts,
  readKpiDefinitions,
  readProjects,
  withFileQueue,
  writeAlerts,
  writeKpiDefinitions,
  writeProjects,
} from "./workspace-files";

// Merging an export document into the workspace. An import adds, and replaces where the
// user chose so; it never deletes. Projects, KPIs and connections are merged and, on a
// failed write, restored together; alerts and entries follow, each on its own. A failed
// write in any phase fails the import with its text: what was written before it stays.

export type ImportResolution = "keep" | "replace";

export interface ImportOptions {
  /** Conflicting KPI or connection id to its resolution; a missing id counts as "keep". */
  resolutions: Record<string, ImportResolution>;
}

export interface ImportConflict<T> {
  id: string;
  local: T;
  incoming: T;
}

export interface ImportPreview {
  newProjects: number;
  newKPIs: number;
  newEntries: number;
  newAlerts: number;
  newConnections: number;
  conflictProjects: number;
  conflictKPIs: number;
  conflictConnections: number;
  duplicateEntries: number;
  invalidItems: number;
  exportedAt?: string;
  kpiConflicts: ImportConflict<KpiDefinition>[];
  connectionConflicts: ImportConflict<Connection>[];
}

export interface ImportResult {
  importedProjects: number;
  importedKPIs: number;
  replacedKPIs: number;
  importedConnections: number;
  replacedConnections: number;
  importedEntries: number;
  importedAlerts: number;
  /** Imported connections first, then replaced ones. */
  connectionsNeedingCredentials: Connection[];
}

type Identified = { id: string };

/** Stored lists may hold anything a hand edit left there; only records with an id count. */
function recordsById<T extends Identified>(list: readonly T[]): Map<string, T> {
  const byId = new Map<string, T>();
  for (const record of list) {
    if (typeof record === "object" && record !== null && !byId.has(record.id)) {
      byId.set(record.id, record);
    }
  }
  return byId;
}

function conflictsOf<T extends Identified>(local: readonly T[], incoming: readonly T[]) {
  const byId = recordsById(local);
  const conflicts: ImportConflict<T>[] = [];
  let fresh = 0;
  for (const record of incoming) {
    const held = byId.get(record.id);
    if (held) conflicts.push({ id: record.id, local: held, incoming: record });
    else fresh += 1;
  }
  return { fresh, conflicts };
}

/**
 * The incoming entries of one day that are not stored yet. Keys are counted, not just
 * collected: values recorded in the same millisecond share a key, and each stored one
 * matches one incoming one, so an export read back into an empty workspace keeps them all.
 */
function unstoredEntries(stored: readonly Entry[] | undefined, incoming: readonly Entry[]) {
  const storedCounts = new Map<string, number>();
  for (const entry of stored ?? []) {
    const key = importEntryKey(entry);
    storedCounts.set(key, (storedCounts.get(key) ?? 0) + 1);
  }
  const fresh: Entry[] = [];
  for (const entry of incoming) {
    const key = importEntryKey(entry);
    const left = storedCounts.get(key) ?? 0;
    if (left > 0) storedCounts.set(key, left - 1);
    else fresh.push(entry);
  }
  return { fresh, duplicates: incoming.length - fresh.length };
}

/** The document of an import's text, refused when it is over the limits. */
function readImportDocument(text: string) {
  const document = parseImportDocument(text);
  checkImportLimits(document);
  return document;
}

export async function previewImport(text: string): Promise<ImportPreview> {
  const document = readImportDocument(text);
  const days = Object.keys(document.entriesByDate);
  const [projects, kpis, alerts, connections, storedEntries] = await Promise.all([
    readProjects(),
    readKpiDefinitions(),
    readAlerts(),
    listConnections(),
    readEntriesForDates(days),
  ]);

  const projectIds = recordsById(projects);
  const conflictProjects = document.projects.filter((p) => projectIds.has(p.id)).length;
  const alertIds = recordsById(alerts);
  const kpiMerge = conflictsOf(kpis, document.kpiDefinitions);
  const connectionMerge = conflictsOf(connections, document.connections);

  let newEntries = 0;
  let duplicateEntries = 0;
  for (const day of days) {
    const { fresh, duplicates } = unstoredEntries(
      storedEntries.get(day),
      document.entriesByDate[day],
    );
    newEntries += fresh.length;
    duplicateEntries += duplicates;
  }

  return {
    newProjects: document.projects.length - conflictProjects,
    newKPIs: kpiMerge.fresh,
    newEntries,
    newAlerts: document.alerts.filter((a) => !alertIds.has(a.id)).length,
    newConnections: connectionMerge.fresh,
    conflictProjects,
    conflictKPIs: kpiMerge.conflicts.length,
    conflictConnections: connectionMerge.conflicts.length,
    duplicateEntries,
    invalidItems: document.invalidItems,
    exportedAt: document.exportedAt,
    kpiConflicts: kpiMerge.conflicts,
    connectionConflicts: connectionMerge.conflicts,
  };
}

interface Merge<T> {
  list: T[];
  added: T[];
  replaced: T[];
}

/** Replaced records take their local record's place; new ones go after all local ones. */
function mergeList<T extends Identified>(
  local: T[],
  incoming: readonly T[],
  replace: (id: string) => boolean,
): Merge<T> {
  const held = recordsById(local);
  const added = incoming.filter((record) => !held.has(record.id));
  const replaced = incoming.filter((record) => held.has(record.id) && replace(record.id));
  const swaps = recordsById(replaced);
  const list = local.map((record) => (record !== null && swaps.get(record.id)) || record);
  return { list: [...list, ...added], added, replaced };
}

/**
 * A replaced connection that now belongs to another connector must not keep the secret
 * stored for the old one: it would go to the other service's host. Dropped before the list
 * is written, so no run in between can send it; the connection is then asked for again.
 */
async function dropMovedSecrets(local: readonly Connection[], replaced: readonly Connection[]) {
  const before = recordsById(local);
  for (const connection of replaced) {
    if (before.get(connection.id)?.connectorId === connection.connectorId) continue;
    if (!ownsCredentialAccount(connection)) continue;
    try {
      await keychainDelete(credentialAccount(connection));
    } catch (error) {
      throw new ImportError(failureText(error));
    }
  }
}

interface FirstPhase {
  importedProjects: number;
  kpis: Merge<KpiDefinition>;
  connections: Merge<Connection>;
  wrote: boolean;
}

function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

/**
 * Projects, KPIs and connections, holding the queues of the three lists so no other change
 * interleaves with the merge or its restore: a connection saved meanwhile would otherwise
 * be overwritten by either.
 */
function mergeDefinitions(
  document: ImportDocument,
  replace: (id: string) => boolean,
): Promise<FirstPhase> {
  return withFileQueue(PROJECTS_FILE, () =>
    withFileQueue(KPI_DEFINITIONS_FILE, () =>
      withConnectionListQueue(async () => {
        const [projects, kpis, connections] = await Promise.all([
          readProjects(),
          readKpiDefinitions(),
          readConnectionsFile(),
        ]);
        const projectIds = recordsById(projects);
        const newProjects = document.projects.filter((p) => !projectIds.has(p.id));
        const kpiMerge = mergeList(kpis, document.kpiDefinitions, replace);
        const connectionMerge = mergeList(connections, document.connections, replace);
        await dropMovedSecrets(connections, connectionMerge.replaced);

        const writes: { write: () => Promise<void>; restore: () => Promise<void> }[] = [];
        if (newProjects.length > 0) {
          writes.push({
            write: () => writeProjects([...projects, ...newProjects]),
            restore: () => writeProjects(projects),
          });
        }
        if (kpiMerge.added.length + kpiMerge.replaced.length > 0) {
          writes.push({
            write: () => writeKpiDefinitions(kpiMerge.list),
            restore: () => writeKpiDefinitions(kpis),
          });
        }
        if (connectionMerge.added.length + connectionMerge.replaced.length > 0) {
          writes.push({
            write: () => writeConnectionsFile(connectionMerge.list),
            restore: () => writeConnectionsFile(connections),
          });
        }

        for (const [index, step] of writes.entries()) {
          try {
            await step.write();
          } catch (error) {
            // Only lists this import has touched go back: rewriting an untouched list from a
            // read that fell back to empty could only lose data.
            for (const attempted of writes.slice(0, index + 1)) {
              await attempted.restore().catch(() => undefined);
            }
            throw error instanceof ImportError ? error : new ImportError(failureText(error));
          }
        }
        return {
          importedProjects: newProjects.length,
          kpis: kpiMerge,
          connections: connectionMerge,
          wrote: writes.length > 0,
        };
      }),
    ),
  );
}

/** Newest first by timestamp text; the sort is stable, so ties keep incoming before stored. */
function byTimestampNewestFirst(a: Alert, b: Alert): number {
  return compareText(String(b.timestamp ?? ""), String(a.timestamp ?? ""));
}

/** Fails the import with the phase's failure; the console keeps which phase it was. */
function phaseFailure(line: string, error: unknown): ImportError {
  console.error(line, error);
  return error instanceof ImportError ? error : new ImportError(failureText(error));
}

async function mergeAlerts(incoming: readonly Alert[]): Promise<number> {
  try {
    return await withFileQueue(ALERTS_FILE, async () => {
      const stored = await readAlerts();
      const storedIds = recordsById(stored);
      const added = incoming.filter((alert) => !storedIds.has(alert.id));
      if (added.length === 0) return 0;
      const merged = [...added, ...stored].sort(byTimestampNewestFirst).slice(0, MAX_ALERTS);
      await writeAlerts(merged);
      // Alerts the cut dropped still count: they were taken in, just too old to keep.
      return added.length;
    });
  } catch (error) {
    throw phaseFailure("[import] alerts write failed", error);
  }
}

async function mergeEntries(entriesByDate: Record<string, Entry[]>): Promise<number> {
  const days = Object.keys(entriesByDate);
  try {
    // Entry files are write-once, so they need no queue.
    const stored = await readEntriesForDates(days);
    const items: DayEntry[] = [];
    for (const day of days) {
      for (const entry of unstoredEntries(stored.get(day), entriesByDate[day]).fresh) {
        items.push({
          day,
          entry: { kpiId: entry.kpiId, value: entry.value, createdAt: entry.createdAt },
        });
      }
    }
    const { written, error } = await writeEntries(items);
    if (error !== undefined) {
      throw new ImportError(`${error} (${written} of ${items.length} values were imported)`);
    }
    return written;
  } catch (error) {
    throw phaseFailure("[import] entries write failed partway", error);
  }
}

async function lacksCredentials(connection: Connection): Promise<boolean> {
  try {
    return (await readConnectionCredentials(connection)) === null;
  } catch {
    return true;
  }
}

export async function applyImport(
  text: string,
  options: ImportOptions = { resolutions: {} },
): Promise<ImportResult> {
  const document = readImportDocument(text);
  const resolutions = options.resolutions ?? {};
  const replace = (id: string) => Object.hasOwn(resolutions, id) && resolutions[id] === "replace";

  const first = await mergeDefinitions(document, replace);
  let importedAlerts = 0;
  let importedEntries = 0;
  let failed = false;
  try {
    importedAlerts = await mergeAlerts(document.alerts);
    importedEntries = await mergeEntries(document.entriesByDate);
  } catch (error) {
    failed = true;
    throw error;
  } finally {
    // A failed phase may have written part of its files: the pages show what is there.
    if (first.wrote || importedAlerts > 0 || importedEntries > 0 || failed) notifyDataChanged();
  }

  const connectionsNeedingCredentials: Connection[] = [];
  for (const connection of [...first.connections.added, ...first.connections.replaced]) {
    if (await lacksCredentials(connection)) connectionsNeedingCredentials.push(connection);
  }

  return {
    importedProjects: first.importedProjects,
    importedKPIs: first.kpis.added.length,
    replacedKPIs: first.kpis.replaced.length,
    importedConnections: first.connections.added.length,
    replacedConnections: first.connections.replaced.length,
    importedEntries,
    importedAlerts,
    connectionsNeedingCredentials,
  };
}
