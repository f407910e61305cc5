import {
  credentialAccount,
  listConnections,
  ownsCredentialAccount,
  readConnectionCredentials,
  updateConnectionsFile,
  withConnectionListQueue,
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
import { checkImportLimits, checkImportSize } from "./import-limits";
import type { LeftOutList } from "./import-left-out";
import { UNCHANGED } from "./json-file";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";
import {
  ALERTS_FILE,
  KPI_DEFINITIONS_FILE,
  MAX_ALERTS,
  normaliseKpi,
  PROJECTS_FILE,
  readAlerts,
  readKpiDefinitions,
  readProjects,
  updateAlerts,
  updateKpiDefinitions,
  updateProjects,
  withFileQueue,
} from "./workspace-files";

// Merging an export document into the workspace. An import adds, and replaces where the
// user chose so; it never deletes. Each list's merge is applied to what the file holds when
// it is written, so records another program or copy added meanwhile stay. Projects, KPIs
// and connections go first; when one of their writes fails, the import takes out again only
// what it put in (its own records, and its replacements put back), never the lists as they
// were: others may have written since. Alerts and entries follow, each on its own. A failed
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
  /** Records of the document the import cannot use, and why; none of them is written. */
  leftOut: LeftOutList;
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
  leftOut: LeftOutList;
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
  checkImportSize(text);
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
    leftOut: document.leftOut,
  };
}

/** What one list's merge put in: added records, and replaced ones with what they replaced. */
interface Merge<T> {
  added: T[];
  replaced: { before: T; after: T }[];
}

/**
 * Merges the incoming records into the list as the file holds it now, noting in `merge` what
 * it put in (this may run more than once: each run notes afresh). Replaced records take their
 * local record's place; new ones go after all local ones.
 */
function mergeInto<T extends Identified>(
  current: T[],
  incoming: readonly T[],
  replace: (id: string) => boolean,
  merge: Merge<T>,
): T[] | typeof UNCHANGED {
  const held = recordsById(current);
  merge.added = incoming.filter((record) => !held.has(record.id));
  const swaps = recordsById(incoming.filter((record) => held.has(record.id) && replace(record.id)));
  merge.replaced = [];
  const list = current.map((record) => {
    const swap = record !== null ? swaps.get(record.id) : undefined;
    if (!swap || held.get(record.id) !== record) return record;
    merge.replaced.push({ before: record, after: swap });
    return swap;
  });
  if (merge.added.length + merge.replaced.length === 0) return UNCHANGED;
  return [...list, ...merge.added];
}

const sameRecord = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/**
 * Takes out of the list as the file holds it now what a merge put in: its added records are
 * removed, its replacements give their place back to what they replaced. A record someone
 * changed since is theirs now and stays as it is.
 */
function undoMerge<T extends Identified>(current: T[], merge: Merge<T>): T[] | typeof UNCHANGED {
  const added = recordsById(merge.added);
  const replaced = new Map(merge.replaced.map((swap) => [swap.after.id, swap]));
  let changed = false;
  const list: T[] = [];
  for (const record of current) {
    const swap = replaced.get(record.id);
    if (added.has(record.id) && sameRecord(record, added.get(record.id))) {
      changed = true;
    } else if (swap && sameRecord(record, swap.after)) {
      list.push(swap.before);
      changed = true;
    } else {
      list.push(record);
    }
  }
  return changed ? list : UNCHANGED;
}

const emptyMerge = <T>(): Merge<T> => ({ added: [], replaced: [] });

/**
 * A replaced connection that now belongs to another connector must not keep the secret
 * stored for the old one: it would go to the other service's host. Dropped before the list
 * is written, so no run in between can send it; the connection is then asked for again.
 */
async function dropMovedSecrets(replaced: Merge<Connection>["replaced"]) {
  for (const { before, after } of replaced) {
    if (before.connectorId === after.connectorId) continue;
    if (!ownsCredentialAccount(after)) continue;
    try {
      await keychainDelete(credentialAccount(after));
    } catch (error) {
      throw new ImportError(failureText(error));
    }
  }
}

interface FirstPhase {
  projects: Merge<Project>;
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
 * of this page interleaves with the merge or its undoing.
 */
function mergeDefinitions(
  document: ImportDocument,
  replace: (id: string) => boolean,
): Promise<FirstPhase> {
  return withFileQueue(PROJECTS_FILE, () =>
    withFileQueue(KPI_DEFINITIONS_FILE, () =>
      withConnectionListQueue(async () => {
        const phase: FirstPhase = {
          projects: emptyMerge(),
          kpis: emptyMerge(),
          connections: emptyMerge(),
          wrote: false,
        };
        // Stored KPIs are read in their current form, so the incoming ones are put in so too:
        // an undo then finds them as written.
        const incomingKpis = document.kpiDefinitions.map(normaliseKpi);
        const steps = [
          {
            write: () =>
              updateProjects((list) =>
                mergeInto(list, document.projects, () => false, phase.projects),
              ),
            undo: () => updateProjects((list) => undoMerge(list, phase.projects)),
          },
          {
            write: () =>
              updateKpiDefinitions((list) => mergeInto(list, incomingKpis, replace, phase.kpis)),
            undo: () => updateKpiDefinitions((list) => undoMerge(list, phase.kpis)),
          },
          {
            write: () =>
              updateConnectionsFile(async (list) => {
                const next = mergeInto(list, document.connections, replace, phase.connections);
                await dropMovedSecrets(phase.connections.replaced);
                return next;
              }),
            undo: () => updateConnectionsFile((list) => undoMerge(list, phase.connections)),
          },
        ];

        for (const [index, step] of steps.entries()) {
          try {
            if (await step.write()) phase.wrote = true;
          } catch (error) {
            // The failed write too: it may have landed before its failure was reported.
            for (const attempted of steps.slice(0, index + 1)) {
              await attempted.undo().catch((undoError: unknown) => {
                console.error("[import] taking the import out again failed", undoError);
              });
            }
            throw error instanceof ImportError ? error : new ImportError(failureText(error));
          }
        }
        return phase;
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
      let added = 0;
      await updateAlerts((stored) => {
        const storedIds = recordsById(stored);
        const fresh = incoming.filter((alert) => !storedIds.has(alert.id));
        added = fresh.length;
        if (added === 0) return UNCHANGED;
        return [...fresh, ...stored].sort(byTimestampNewestFirst).slice(0, MAX_ALERTS);
      });
      // Alerts the cut dropped still count: they were taken in, just too old to keep.
      return added;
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
  const { connections } = first;
  for (const connection of [...connections.added, ...connections.replaced.map((r) => r.after)]) {
    if (await lacksCredentials(connection)) connectionsNeedingCredentials.push(connection);
  }

  return {
    importedProjects: first.projects.added.length,
    importedKPIs: first.kpis.added.length,
    replacedKPIs: first.kpis.replaced.length,
    importedConnections: connections.added.length,
    replacedConnections: connections.replaced.length,
    importedEntries,
    importedAlerts,
    connectionsNeedingCredentials,
    leftOut: document.leftOut,
  };
}
