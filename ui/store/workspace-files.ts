import { readTextFile, type FsOptions } from "../bridge/fs";
import { notifyDataChanged } from "./data-events";
import { currentDataRoot, ensureDataFolders, rootFile, type DataRoot } from "./data-root";
import { isArray, isPlainObject, readJsonFile, replaceJsonFile, type Shape } from "./json-file";
import { KeyedQueues } from "./serial-queue";
import { SharedReads } from "./shared-reads";
import { keepIdentifiedRecords, updateRecordList, type RecordListChange } from "./stored-records";
import type { Alert, FetchLogItem, KpiDefinition, Project, ReminderSettings } from "./types";

// The list files and the reminder settings of the data root. Nothing is cached: every read
// goes to the file, every change replaces the whole file, applied to what the file holds at
// that moment (see `updateJsonFile`). Loaders that ask for the same file
// at the same moment (the dashboard's, its hint's) share the read of its text while it is
// in flight; each parses its own copy.

export const MAX_ALERTS = 100;
export const MAX_FETCH_LOG_ITEMS = 500;
export const DEFAULT_REMINDER_SETTINGS: Readonly<ReminderSettings> = Object.freeze({
  enabled: false,
  time: "18:00",
  onlyIfMissing: true,
});

export const PROJECTS_FILE = "projects.json";
export const KPI_DEFINITIONS_FILE = "kpi-definitions.json";
export const ALERTS_FILE = "alerts.json";
export const FETCH_LOG_FILE = "fetch-log.json";
export const REMINDER_SETTINGS_FILE = "reminder-settings.json";

const isReminderContent: Shape = (value) => value === null || isPlainObject(value);

const queues = new KeyedQueues();

/**
 * Runs a read-change-write sequence of one workspace file after the file's earlier
 * sequences have settled. A sequence must not call a function that takes the queue it holds;
 * one that needs two files takes their queues in the order of the file constants above.
 */
export function withFileQueue<T>(fileName: string, sequence: () => Promise<T>): Promise<T> {
  return queues.run(fileName, sequence);
}

/** Replaces a file of the data root atomically, creating the folders first. */
export async function writeJsonFileAtomic(
  root: DataRoot,
  path: string,
  value: unknown,
  shape?: Shape,
): Promise<void> {
  await ensureDataFolders(root);
  await replaceJsonFile(path, value, { fs: root.fs, shape });
}

const texts = new SharedReads<string, string>();

function readSharedText(path: string, fs?: FsOptions): Promise<string> {
  return texts.read(`${fs?.baseDir ?? ""}:${path}`, () => readTextFile(path, fs));
}

async function readList<T>(fileName: string, decides = false): Promise<T[]> {
  const target = await currentDataRoot();
  const path = rootFile(target, fileName);
  const list = await readJsonFile<unknown[]>(path, [], {
    fs: target.fs,
    shape: isArray,
    readText: readSharedText,
    decides,
  });
  return keepIdentifiedRecords<T>(list, path);
}

type ListChange<T> = RecordListChange<T>;

/** Applies a change to the records of a list file; its elements that are no records stay. */
async function updateList<T>(fileName: string, change: ListChange<T>): Promise<boolean> {
  const target = await currentDataRoot();
  await ensureDataFolders(target);
  return updateRecordList(rootFile(target, fileName), change, { fs: target.fs });
}

/** Replaces the records of a list file; its elements that are no records stay. */
async function writeList(fileName: string, list: unknown[]): Promise<void> {
  await updateList(fileName, () => list);
}

export const readProjects = () => readList<Project>(PROJECTS_FILE);
export const writeProjects = (list: Project[]) => writeList(PROJECTS_FILE, list);
export const updateProjects = (change: ListChange<Project>) => updateList(PROJECTS_FILE, change);
export const readAlerts = () => readList<Alert>(ALERTS_FILE);
export const writeAlerts = (list: Alert[]) => writeList(ALERTS_FILE, list);
export const updateAlerts = (change: ListChange<Alert>) => updateList(ALERTS_FILE, change);
export const readFetchLog = () => readList<FetchLogItem>(FETCH_LOG_FILE);

type StoredKpi = Omit<KpiDefinition, "source" | "period"> & {
  source?: KpiDefinition["source"] | "auto" | null;
  period?: KpiDefinition["period"] | null;
};

/** A KPI as every reader gets it, whatever version wrote it. */
export function normaliseKpi(stored: StoredKpi): KpiDefinition {
  const source =
    stored.source == null ? "manual" : stored.source === "auto" ? "bash" : stored.source;
  return { ...stored, source, period: stored.period ?? "year" };
}

/**
 * Older files lack `source` and `period` or carry the former source name "auto". With
 * `decides`, read as reads that decide are, so another program's write in progress never
 * reads as a list without the KPIs it holds (see `readJsonFile`).
 */
export async function readKpiDefinitions({ decides = false } = {}): Promise<KpiDefinition[]> {
  return (await readList<StoredKpi>(KPI_DEFINITIONS_FILE, decides)).map(normaliseKpi);
}

/** The stored KPI with the id, or undefined when there is none; a read that decides. */
export async function findKpiDefinition(id: string): Promise<KpiDefinition | undefined> {
  return (await readKpiDefinitions({ decides: true })).find((kpi) => kpi.id === id);
}

export const writeKpiDefinitions = (list: KpiDefinition[]) => writeList(KPI_DEFINITIONS_FILE, list);

export function updateKpiDefinitions(change: ListChange<KpiDefinition>): Promise<boolean> {
  return updateList<StoredKpi>(KPI_DEFINITIONS_FILE, (stored) => change(stored.map(normaliseKpi)));
}

export function prependAlert(alert: Alert): Promise<void> {
  return withFileQueue(ALERTS_FILE, async () => {
    await updateList<Alert>(ALERTS_FILE, (list) => [alert, ...list].slice(0, MAX_ALERTS));
  });
}

export function appendFetchLog(item: FetchLogItem): Promise<void> {
  return withFileQueue(FETCH_LOG_FILE, async () => {
    await updateList<FetchLogItem>(FETCH_LOG_FILE, (list) =>
      [item, ...list].slice(0, MAX_FETCH_LOG_ITEMS),
    );
    notifyDataChanged();
  });
}

export function clearFetchLog(): Promise<void> {
  return withFileQueue(FETCH_LOG_FILE, () => writeList(FETCH_LOG_FILE, []));
}

const REMINDER_KEY_TYPES = { enabled: "boolean", time: "string", onlyIfMissing: "boolean" };

/** Missing keys are not filled in; a key of the wrong type reads as its default. */
export async function readReminderSettings(): Promise<ReminderSettings> {
  const root = await currentDataRoot();
  const stored = await readJsonFile<Record<string, unknown> | null>(
    rootFile(root, REMINDER_SETTINGS_FILE),
    null,
    { fs: root.fs, shape: isReminderContent, readText: readSharedText },
  );
  if (!stored) return { ...DEFAULT_REMINDER_SETTINGS };
  const settings = { ...stored };
  for (const [key, type] of Object.entries(REMINDER_KEY_TYPES)) {
    if (key in settings && typeof settings[key] !== type) {
      settings[key] = DEFAULT_REMINDER_SETTINGS[key as keyof ReminderSettings];
    }
  }
  return settings as unknown as ReminderSettings;
}

export function writeReminderSettings(settings: ReminderSettings): Promise<void> {
  return withFileQueue(REMINDER_SETTINGS_FILE, async () => {
    const root = await currentDataRoot();
    await writeJsonFileAtomic(
      root,
      rootFile(root, REMINDER_SETTINGS_FILE),
      settings,
      isReminderContent,
    );
  });
}
