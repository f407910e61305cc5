import { readTextFiles, remove } from "../bridge/fs";
import {
  currentDataRoot,
  ENTRIES_FOLDER,
  ensureDataFolders,
  ensureDataFoldersOnce,
  rootFile,
  type DataRoot,
} from "./data-root";
import {
  compareText,
  dayOfEntryFile as dayOf,
  entryFileName,
  listEntryFileNames,
  sanitizeKpiId,
} from "./entry-names";
import { dayKeyOf } from "./calendar-days";
import { parseJson } from "./json-file";
import { migrateLegacyEntryFiles } from "./legacy-entries";
import type { Entry, HistoryPoint } from "./types";
import { writeJsonFileAtomic } from "./workspace-files";

// One file per recorded value; files are write-once. Different ids can share a name part,
// so a selection by name is always confirmed by the `kpiId` inside. Each query lists the
// folder once and reads the files it needs in one batched call.

/** Writes a new file; callers give exactly {kpiId, value, createdAt}. */
export async function writeEntry(day: string, entry: Entry): Promise<void> {
  const root = await currentDataRoot();
  const path = rootFile(root, ENTRIES_FOLDER, entryFileName(day, entry.kpiId));
  await writeJsonFileAtomic(root, path, entry);
}

async function openQuery(fromDay?: string): Promise<{ root: DataRoot; names: string[] }> {
  await migrateLegacyEntryFiles();
  const root = await currentDataRoot();
  await ensureDataFoldersOnce(root);
  return { root, names: await listEntryFileNames(root, fromDay) };
}

function isEntry(value: unknown): value is Entry {
  if (typeof value !== "object" || value === null) return false;
  const kpiId = (value as { kpiId?: unknown }).kpiId;
  return typeof kpiId === "string" && kpiId !== "";
}

// Large reads go out as a few batches at once, which the host serves on parallel workers.
const READ_BATCH = 1000;

async function readTexts(root: DataRoot, paths: string[]): Promise<(string | null)[]> {
  const batches: string[][] = [];
  for (let i = 0; i < paths.length; i += READ_BATCH) batches.push(paths.slice(i, i + READ_BATCH));
  return (await Promise.all(batches.map((batch) => readTextFiles(batch, root.fs)))).flat();
}

/** Reads the named files in batched calls; each result is null unless it is an entry. */
async function readEntryFiles(root: DataRoot, names: string[]): Promise<(Entry | null)[]> {
  const paths = names.map((name) => rootFile(root, ENTRIES_FOLDER, name));
  const texts = await readTexts(root, paths);
  return texts.map((text, i) => {
    if (text === null) return null;
    const value = parseJson(text);
    if (value === undefined) {
      console.error(
        `[store] Corrupt JSON at ${paths[i]}; using fallback (file preserved for recovery)`,
      );
      return null;
    }
    return isEntry(value) ? value : null;
  });
}

function byCreatedAt(a: Entry, b: Entry): number {
  return compareText(String(a.createdAt), String(b.createdAt));
}

/** Per KPI the entry with the greatest `createdAt`; of equal ones the first stays. */
export function pickLatestPerKpi(entries: readonly Entry[]): Entry[] {
  const latest = new Map<string, Entry>();
  for (const entry of entries) {
    const held = latest.get(entry.kpiId);
    if (!held || byCreatedAt(entry, held) > 0) latest.set(entry.kpiId, entry);
  }
  return [...latest.values()];
}

/**
 * Entries of the given days (every day when none are given) in one pass, each day's
 * entries oldest first. Days without entries are missing from the map.
 */
export async function readEntriesForDates(days?: Iterable<string>): Promise<Map<string, Entry[]>> {
  try {
    const wanted = days ? new Set(days) : null;
    // Names begin with their day: a listing from the earliest day wanted holds them all.
    const earliest = wanted && wanted.size > 0 ? [...wanted].sort(compareText)[0] : undefined;
    const { root, names } = await openQuery(earliest);
    return await readDays(root, names, (day) => !wanted || wanted.has(day));
  } catch {
    return new Map();
  }
}

/**
 * The newest `count` days that have entry files, ascending, with their entries (each day's
 * oldest first), from a single listing of the folder. Empty on any failure.
 */
export function readNewestEntryDays(count: number): Promise<NewestEntryDays> {
  // The dashboard's loaders ask for the same days at the same moment: they share one read
  // while it is in flight (nothing is kept once it has settled).
  let pending = newestInFlight.get(count);
  if (!pending) {
    pending = readNewestEntryDaysNow(count);
    newestInFlight.set(count, pending);
    const settle = () => newestInFlight.delete(count);
    pending.then(settle, settle);
  }
  return pending;
}

interface NewestEntryDays {
  days: string[];
  byDay: Map<string, Entry[]>;
}

const newestInFlight = new Map<number, Promise<NewestEntryDays>>();

async function readNewestEntryDaysNow(count: number): Promise<NewestEntryDays> {
  try {
    // Most workspaces have a value nearly every day: list a window of twice the days asked
    // for first, and the whole folder only when that window holds too few days.
    let { root, names } = await openQuery(dayKeyBefore(2 * count));
    let all = daysOf(names);
    if (all.length < count) {
      ({ root, names } = await openQuery());
      all = daysOf(names);
    }
    const days = all.slice(Math.max(0, all.length - count));
    const wanted = new Set(days);
    return { days, byDay: await readDays(root, names, (day) => wanted.has(day)) };
  } catch {
    return { days: [], byDay: new Map() };
  }
}

async function readDays(
  root: DataRoot,
  names: string[],
  wanted: (day: string) => boolean,
): Promise<Map<string, Entry[]>> {
  const byDay = new Map<string, Entry[]>();
  const selected = names.filter((name) => {
    const day = dayOf(name);
    return day !== null && wanted(day);
  });
  const entries = await readEntryFiles(root, selected);
  selected.forEach((name, i) => {
    const entry = entries[i];
    if (!entry) return;
    const day = dayOf(name) as string;
    const list = byDay.get(day);
    if (list) list.push(entry);
    else byDay.set(day, [entry]);
  });
  for (const list of byDay.values()) list.sort(byCreatedAt);
  return byDay;
}

/** The local calendar day `days` days before today. */
function dayKeyBefore(days: number): string {
  const date = new Date();
  date.setDate(date.getDate() - days);
  return dayKeyOf(date);
}

function daysOf(names: string[]): string[] {
  const days = new Set<string>();
  for (const name of names) {
    const day = dayOf(name);
    if (day !== null) days.add(day);
  }
  return [...days].sort(compareText);
}

export async function readEntriesForDate(day: string): Promise<Entry[]> {
  return (await readEntriesForDates([day])).get(day) ?? [];
}

export async function readLatestEntriesForDate(day: string): Promise<Entry[]> {
  return pickLatestPerKpi(await readEntriesForDate(day));
}

/** Distinct days that have entry files, ascending. */
export async function listEntryDates(): Promise<string[]> {
  try {
    return daysOf((await openQuery()).names);
  } catch {
    return [];
  }
}

/**
 * The KPI's newest value on the last day before `day` that has one. Only files whose name
 * carries the KPI's name part are read, newest day first, one batched read per day.
 */
export async function findPreviousValue(kpiId: string, day: string): Promise<HistoryPoint | null> {
  try {
    const { root, names } = await openQuery();
    const prefixOf = (d: string) => `${d}_${sanitizeKpiId(kpiId)}_`;
    const candidates = new Map<string, string[]>();
    for (const name of names) {
      const d = dayOf(name);
      if (d === null || d >= day || !name.startsWith(prefixOf(d))) continue;
      const list = candidates.get(d);
      if (list) list.push(name);
      else candidates.set(d, [name]);
    }
    const daysNewestFirst = [...candidates.keys()].sort(compareText).reverse();
    for (const d of daysNewestFirst) {
      const entries = await readEntryFiles(root, candidates.get(d) as string[]);
      const own = entries.filter((e): e is Entry => e !== null && e.kpiId === kpiId);
      const [latest] = pickLatestPerKpi(own);
      if (latest) return { date: d, value: latest.value };
    }
    return null;
  } catch {
    return null;
  }
}

async function deleteSelected(kpiId: string, select: (name: string) => boolean): Promise<void> {
  await migrateLegacyEntryFiles();
  const root = await currentDataRoot();
  await ensureDataFolders(root);
  try {
    const names = (await listEntryFileNames(root)).filter(select);
    const entries = await readEntryFiles(root, names);
    for (const [i, name] of names.entries()) {
      // Files of another id that shares the name part, and unparseable files, stay.
      if (entries[i]?.kpiId === kpiId) await remove(rootFile(root, ENTRIES_FOLDER, name), root.fs);
    }
  } catch {
    // Ends quietly; whatever is left can be deleted again.
  }
}

export function deleteEntriesForKpiOnDate(kpiId: string, day: string): Promise<void> {
  const prefix = `${day}_${sanitizeKpiId(kpiId)}_`;
  return deleteSelected(kpiId, (name) => name.startsWith(prefix));
}

export function deleteEntriesForKpi(kpiId: string): Promise<void> {
  const part = `_${sanitizeKpiId(kpiId)}_`;
  return deleteSelected(kpiId, (name) => name.includes(part));
}
