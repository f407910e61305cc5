import {
  createTextFile,
  exists,
  NameTaken,
  readTextFiles,
  remove,
  writeTextFiles,
  type TextFile,
} from "../bridge/fs";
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
  compareWrittenOrder,
  dayOfEntryFile as dayOf,
  entryFileName,
  listEntryFileNames,
  sanitizeKpiId,
} from "./entry-names";
import { dayKeyOf, dayKeyOfNumber, dayNumberOfText } from "./calendar-days";
import { errorText, parseJson, toJsonText } from "./json-file";
import { migrateLegacyEntryFiles } from "./legacy-entries";
import { SharedReads } from "./shared-reads";
import type { Entry, HistoryPoint } from "./types";
import { noteWriteFinished } from "./write-generation";

// One file per recorded value; files are write-once. Different ids can share a name part,
// so a selection by name is always confirmed by the `kpiId` inside. Each query lists the
// folder once and reads the files it needs in one batched call. Failures to reach the
// folder reach the caller; a single unreadable entry file only reads as no value.

// A name another writer took meanwhile is passed over for the next; more than a few such
// names in a row mean something else is wrong.
const NAME_TRIES = 8;

/**
 * Writes a new file, never over an existing one (another copy of the application may have
 * picked the same name); callers give exactly {kpiId, value, createdAt}.
 */
export async function writeEntry(day: string, entry: Entry): Promise<void> {
  const root = await currentDataRoot();
  await ensureDataFolders(root);
  const text = toJsonText(entry);
  try {
    for (let tries = 1; ; tries++) {
      const path = rootFile(root, ENTRIES_FOLDER, entryFileName(day, entry.kpiId));
      const taken = await createTextFile(path, text, root.fs);
      if (taken === null) return;
      if (tries === NAME_TRIES) throw taken.message;
    }
  } finally {
    noteWriteFinished();
  }
}

/** Writes one batch of new files; a file whose name was taken meanwhile gets another. */
async function writeNewFiles(
  root: DataRoot,
  batch: readonly { day: string; kpiId: string; contents: string }[],
): Promise<(string | null)[]> {
  const results: (string | null)[] = batch.map(() => null);
  let pending = batch.map((_, i) => i);
  for (let tries = 1; pending.length > 0; tries++) {
    const files: TextFile[] = pending.map((i) => ({
      path: rootFile(root, ENTRIES_FOLDER, entryFileName(batch[i].day, batch[i].kpiId)),
      contents: batch[i].contents,
      createNew: true,
    }));
    const answers = await writeTextFiles(files, root.fs);
    const again: number[] = [];
    pending.forEach((item, k) => {
      const answer = answers[k];
      if (answer instanceof NameTaken && tries < NAME_TRIES) again.push(item);
      else results[item] = answer instanceof NameTaken ? answer.message : answer;
    });
    pending = again;
  }
  return results;
}

export interface DayEntry {
  day: string;
  entry: Entry;
}

// Each batch is one host call; a few run at once on the host's workers.
const WRITE_BATCH = 1000;
const WRITES_AT_ONCE = 4;

/**
 * Writes many new entry files in batched calls, in order. Resolves to how many were written
 * and the error text of the first file that failed, if any; files written stay.
 */
export async function writeEntries(
  items: readonly DayEntry[],
): Promise<{ written: number; error?: string }> {
  if (items.length === 0) return { written: 0 };
  const root = await currentDataRoot();
  await ensureDataFolders(root);
  const files = items.map(({ day, entry }) => ({
    day,
    kpiId: entry.kpiId,
    contents: toJsonText(entry),
  }));
  const batches: (typeof files)[] = [];
  for (let i = 0; i < files.length; i += WRITE_BATCH) batches.push(files.slice(i, i + WRITE_BATCH));
  let written = 0;
  let error: string | undefined;
  try {
    for (let i = 0; i < batches.length && error === undefined; i += WRITES_AT_ONCE) {
      const running = batches.slice(i, i + WRITES_AT_ONCE).map((batch) =>
        writeNewFiles(root, batch).then(
          (results) => results,
          (failure: unknown) => batch.map(() => errorText(failure)),
        ),
      );
      for (const results of await Promise.all(running)) {
        for (const result of results) {
          if (result === null) written += 1;
          else error ??= result;
        }
      }
    }
  } finally {
    noteWriteFinished();
  }
  return error === undefined ? { written } : { written, error };
}

async function openQuery(fromDay?: string): Promise<{ root: DataRoot; names: string[] }> {
  const root = await currentDataRoot();
  // Listed beside the page life's one-time checks (old day files, the folders) rather than
  // after them: the listing stands unless the migration found day files or it failed.
  const early = listEntryFileNames(root, fromDay).catch(() => null);
  const migrated = await migrateLegacyEntryFiles();
  await ensureDataFoldersOnce(root);
  const names = migrated ? null : await early;
  if (names) return { root, names };
  try {
    return { root, names: await listEntryFileNames(root, fromDay) };
  } catch (error) {
    // An entries folder removed since it was made holds no entries; any other failure to
    // list it is the caller's to report.
    if (await exists(rootFile(root, ENTRIES_FOLDER), root.fs)) throw error;
    return { root, names: [] };
  }
}

/** A value that is no finite number is never passed on, not even as text. */
function isEntry(value: unknown): value is Entry {
  if (typeof value !== "object" || value === null) return false;
  const { kpiId, value: amount } = value as { kpiId?: unknown; value?: unknown };
  return typeof kpiId === "string" && kpiId !== "" && Number.isFinite(amount);
}

// Large reads go out as a few batches at once, which the host serves on parallel workers.
const READ_BATCH = 1000;

/**
 * Reads the named files in batched calls; each result is null unless it is an entry. Each
 * batch is parsed as soon as it is back, while the others are still being read.
 */
async function readEntryFiles(root: DataRoot, names: string[]): Promise<(Entry | null)[]> {
  const folder = rootFile(root, ENTRIES_FOLDER);
  const paths = names.map((name) => `${folder}/${name}`);
  const batches: Promise<(Entry | null)[]>[] = [];
  for (let i = 0; i < paths.length; i += READ_BATCH) {
    const batch = paths.slice(i, i + READ_BATCH);
    batches.push(
      readTextFiles(batch, root.fs).then((texts) =>
        texts.map((text, j) => toEntry(text, batch[j])),
      ),
    );
  }
  return (await Promise.all(batches)).flat();
}

function toEntry(text: string | null, path: string): Entry | null {
  if (text === null) return null;
  const value = parseJson(text);
  if (value === undefined) {
    console.error(`[store] Corrupt JSON at ${path}; using fallback (file preserved for recovery)`);
    return null;
  }
  return isEntry(value) ? value : null;
}

function byCreatedAt(a: Entry, b: Entry): number {
  return compareText(String(a.createdAt), String(b.createdAt));
}

/**
 * The files' entries oldest first; entries of one millisecond in the order their files were
 * written (only those ties pay for comparing names by their numbers).
 */
function inWrittenOrder(names: readonly string[], entries: readonly (Entry | null)[]): Entry[] {
  const read: { name: string; at: string; entry: Entry }[] = [];
  names.forEach((name, i) => {
    const entry = entries[i];
    if (entry) read.push({ name, at: String(entry.createdAt), entry });
  });
  read.sort((a, b) => compareText(a.at, b.at) || compareWrittenOrder(a.name, b.name));
  return read.map(({ entry }) => entry);
}

/**
 * Per KPI the entry with the greatest `createdAt`. Entries come oldest first in written order,
 * so of values recorded in the same millisecond the one written later wins.
 */
export function pickLatestPerKpi(entries: readonly Entry[]): Entry[] {
  const latest = new Map<string, Entry>();
  for (const entry of entries) {
    const held = latest.get(entry.kpiId);
    if (!held || byCreatedAt(entry, held) >= 0) latest.set(entry.kpiId, entry);
  }
  return [...latest.values()];
}

/**
 * Entries of the given days (every day when none are given) in one pass, each day's
 * entries oldest first. Days without entries are missing from the map.
 */
export async function readEntriesForDates(days?: Iterable<string>): Promise<Map<string, Entry[]>> {
  const wanted = days ? new Set(days) : null;
  // Names begin with their day: a listing from the earliest day wanted holds them all.
  const earliest = wanted && wanted.size > 0 ? [...wanted].sort(compareText)[0] : undefined;
  const { root, names } = await openQuery(earliest);
  return readDays(root, names, (day) => !wanted || wanted.has(day));
}

/**
 * The newest `count` days that have entry files, ascending, with their entries (each day's
 * oldest first), from a single listing of the folder. Empty when the listing fails.
 */
export function readNewestEntryDays(count: number): Promise<NewestEntryDays> {
  // The dashboard's loaders ask for the same days at the same moment and share one read.
  return newestReads.read(count, () => readNewestEntryDaysNow(count));
}

export interface NewestEntryDays {
  days: string[];
  byDay: Map<string, Entry[]>;
}

const newestReads = new SharedReads<number, NewestEntryDays>();

/**
 * The newest `count` days that have entry files, ascending, with their names. Most workspaces
 * have a value nearly every day: a window of the last `windowDays` days is listed first, the
 * whole folder only when that window holds too few days.
 */
async function listNewestEntryDays(
  count: number,
  windowDays = 2 * count,
): Promise<{ root: DataRoot; days: string[]; byDay: Map<string, string[]> }> {
  let { root, names } = await openQuery(dayKeyBefore(windowDays));
  let grouped = namesByDay(names);
  if (grouped.size < count) {
    ({ root, names } = await openQuery());
    grouped = namesByDay(names);
  }
  const all = [...grouped.keys()].sort(compareText);
  const days = all.slice(Math.max(0, all.length - count));
  return { root, days, byDay: new Map(days.map((day) => [day, grouped.get(day) as string[]])) };
}

async function readNewestEntryDaysNow(count: number): Promise<NewestEntryDays> {
  try {
    const { root, days, byDay } = await listNewestEntryDays(count);
    return { days, byDay: await readGroupedDays(root, byDay) };
  } catch {
    // The loaders test the folder itself first; a listing that fails reads as no values.
    return { days: [], byDay: new Map() };
  }
}

/** The names that carry a day, grouped by day in the order given. */
function namesByDay(
  names: readonly string[],
  wanted: (day: string) => boolean = () => true,
): Map<string, string[]> {
  const grouped = new Map<string, string[]>();
  let day: string | null = null;
  let list: string[] | null = null;
  for (const name of names) {
    // Listings come sorted: most names share the day of the name before them.
    if (day === null || name.charCodeAt(day.length) !== 95 || !name.startsWith(day)) {
      day = dayOf(name);
      if (day === null || !wanted(day)) {
        day = null;
        continue;
      }
      list = grouped.get(day) ?? null;
      if (!list) grouped.set(day, (list = []));
    }
    (list as string[]).push(name);
  }
  return grouped;
}

/**
 * Per KPI its values on the workspace's newest `count` entry days (the same days as
 * readNewestEntryDays: days on which any KPI has a value), oldest first, one point per day
 * (the day's latest value); of each KPI only its newest `limit` points. Only files whose name
 * carries one of the KPIs' name parts are read, newest days first, until each KPI has its
 * points. Empty when the listing or a read fails.
 */
export async function readNewestKpiPoints(
  kpiIds: readonly string[],
  count: number,
  limit = count,
): Promise<Map<string, HistoryPoint[]>> {
  const points = new Map<string, HistoryPoint[]>();
  if (limit <= 0) return points;
  try {
    const { root, byDay } = await listNewestEntryDays(count);
    const candidates = kpiDayFiles(kpiIds, byDay);
    // Newest first while collecting; a day may yield no point (an unreadable file, another
    // id with the same name part), so a KPI short of points reads its next days.
    const next = new Map<string, number>();
    for (;;) {
      const round: { kpiId: string; day: string; names: string[] }[] = [];
      for (const [kpiId, byDay] of candidates) {
        const at = next.get(kpiId) ?? 0;
        const take = limit - (points.get(kpiId)?.length ?? 0);
        const daysTaken = byDay.slice(at, at + Math.max(0, take));
        next.set(kpiId, at + daysTaken.length);
        for (const [day, dayNames] of daysTaken) round.push({ kpiId, day, names: dayNames });
      }
      if (round.length === 0) break;
      const unique = [...new Set(round.flatMap((item) => item.names))];
      const read = await readEntryFiles(root, unique);
      const entryOf = new Map(unique.map((name, i) => [name, read[i]]));
      for (const { kpiId, day, names: dayNames } of round) {
        const own = dayNames.map((name) => {
          const entry = entryOf.get(name);
          return entry?.kpiId === kpiId ? entry : null;
        });
        const [latest] = pickLatestPerKpi(inWrittenOrder(dayNames, own));
        if (!latest) continue;
        const list = points.get(kpiId);
        if (list) list.push({ date: day, value: latest.value });
        else points.set(kpiId, [{ date: day, value: latest.value }]);
      }
    }
  } catch {
    return new Map();
  }
  for (const list of points.values()) list.reverse();
  return points;
}

/**
 * Per KPI the files of each wanted day whose name carries its name part, newest day first.
 * A sanitised id may hold "_", so every "_" after the day could end the name part.
 */
function kpiDayFiles(
  kpiIds: readonly string[],
  namesOfDay: ReadonlyMap<string, readonly string[]>,
): Map<string, [string, string[]][]> {
  const idsByPart = new Map<string, string[]>();
  for (const kpiId of new Set(kpiIds)) {
    const part = sanitizeKpiId(kpiId);
    idsByPart.set(part, [...(idsByPart.get(part) ?? []), kpiId]);
  }
  const byKpi = new Map<string, Map<string, string[]>>();
  for (const [day, names] of namesOfDay) {
    for (const name of names) {
      for (let end = name.indexOf("_", day.length + 1); end > 0; end = name.indexOf("_", end + 1)) {
        for (const kpiId of idsByPart.get(name.slice(day.length + 1, end)) ?? []) {
          let days = byKpi.get(kpiId);
          if (!days) byKpi.set(kpiId, (days = new Map()));
          const list = days.get(day);
          if (list) list.push(name);
          else days.set(day, [name]);
        }
      }
    }
  }
  const newestFirst = new Map<string, [string, string[]][]>();
  for (const [kpiId, days] of byKpi) {
    newestFirst.set(
      kpiId,
      [...days].sort(([a], [b]) => compareText(b, a)),
    );
  }
  return newestFirst;
}

function readDays(
  root: DataRoot,
  names: string[],
  wanted: (day: string) => boolean,
): Promise<Map<string, Entry[]>> {
  return readGroupedDays(root, namesByDay(names, wanted));
}

async function readGroupedDays(
  root: DataRoot,
  grouped: Map<string, string[]>,
): Promise<Map<string, Entry[]>> {
  const selected = [...grouped.values()].flat();
  const entries = await readEntryFiles(root, selected);
  const byDay = new Map<string, Entry[]>();
  let at = 0;
  for (const [day, dayNames] of grouped) {
    const read = inWrittenOrder(dayNames, entries.slice(at, at + dayNames.length));
    at += dayNames.length;
    if (read.length > 0) byDay.set(day, read);
  }
  return byDay;
}

/** The local calendar day `days` days before today. */
function dayKeyBefore(days: number): string {
  const date = new Date();
  date.setDate(date.getDate() - days);
  return dayKeyOf(date);
}

function daysOf(names: string[]): string[] {
  return [...namesByDay(names).keys()].sort(compareText);
}

export async function readEntriesForDate(day: string): Promise<Entry[]> {
  return (await readEntriesForDates([day])).get(day) ?? [];
}

/** Where the names of a KPI's files of the day begin (other ids may share it). */
function kpiDayPrefix(day: string, kpiId: string): string {
  return `${day}_${sanitizeKpiId(kpiId)}_`;
}

/** Every value of one KPI on the day, superseded ones included, oldest first. */
export async function readKpiEntriesOfDay(kpiId: string, day: string): Promise<Entry[]> {
  const { root, names } = await openQuery(day);
  const prefix = kpiDayPrefix(day, kpiId);
  const own = names.filter((name) => name.startsWith(prefix));
  const entries = (await readDays(root, own, (d) => d === day)).get(day) ?? [];
  return entries.filter((entry) => entry.kpiId === kpiId);
}

export async function readLatestEntriesForDate(day: string): Promise<Entry[]> {
  return pickLatestPerKpi(await readEntriesForDate(day));
}

/** Distinct days that have entry files, ascending. */
export async function listEntryDates(): Promise<string[]> {
  return daysOf((await openQuery()).names);
}

/**
 * How many distinct days have entry files, counted up to `atMost`: enough to tell whether
 * there are at least that many without listing a large folder whole (the recent window holds
 * seven days for each day asked for, so a value a week finds them).
 */
export async function countEntryDaysUpTo(atMost: number): Promise<number> {
  if (atMost <= 0) return 0;
  return (await listNewestEntryDays(atMost, 7 * atMost)).days.length;
}

/** How far back a previous value is looked for before the whole folder is listed. */
const PREVIOUS_VALUE_WINDOW_DAYS = 31;

/**
 * The KPI's newest value on the last day before `day` that has one. Only files whose name
 * carries the KPI's name part are read, newest day first, one batched read per day. The last
 * month's listing comes first: the whole folder's (years of values) took most of the time of a
 * day's first save of many values.
 */
export async function findPreviousValue(kpiId: string, day: string): Promise<HistoryPoint | null> {
  const windowStart = dayKeyOfNumber(dayNumberOfText(day) - PREVIOUS_VALUE_WINDOW_DAYS);
  return (
    (await newestValueBefore(kpiId, day, windowStart)) ?? (await newestValueBefore(kpiId, day))
  );
}

async function newestValueBefore(
  kpiId: string,
  day: string,
  fromDay?: string,
): Promise<HistoryPoint | null> {
  const { root, names } = await openQuery(fromDay);
  const candidates = new Map<string, string[]>();
  for (const name of names) {
    const d = dayOf(name);
    if (d === null || d >= day || !name.startsWith(kpiDayPrefix(d, kpiId))) continue;
    const list = candidates.get(d);
    if (list) list.push(name);
    else candidates.set(d, [name]);
  }
  const daysNewestFirst = [...candidates.keys()].sort(compareText).reverse();
  for (const d of daysNewestFirst) {
    const dayNames = candidates.get(d) as string[];
    const entries = inWrittenOrder(dayNames, await readEntryFiles(root, dayNames));
    const [latest] = pickLatestPerKpi(entries.filter((e) => e.kpiId === kpiId));
    if (latest) return { date: d, value: latest.value };
  }
  return null;
}

/** How many of the KPI's selected files were removed; a failure on the way reaches the caller. */
async function deleteSelected(kpiId: string, select: (name: string) => boolean): Promise<number> {
  await migrateLegacyEntryFiles();
  const root = await currentDataRoot();
  await ensureDataFolders(root);
  let removed = 0;
  try {
    const names = (await listEntryFileNames(root)).filter(select);
    const entries = await readEntryFiles(root, names);
    for (const [i, name] of names.entries()) {
      // Files of another id that shares the name part, and unparseable files, stay.
      if (entries[i]?.kpiId !== kpiId) continue;
      await remove(rootFile(root, ENTRIES_FOLDER, name), root.fs);
      removed += 1;
    }
  } finally {
    noteWriteFinished();
  }
  return removed;
}

/** How many files held the KPI's values of the day. */
export function deleteEntriesForKpiOnDate(kpiId: string, day: string): Promise<number> {
  const prefix = kpiDayPrefix(day, kpiId);
  return deleteSelected(kpiId, (name) => name.startsWith(prefix));
}

export async function deleteEntriesForKpi(kpiId: string): Promise<void> {
  const part = `_${sanitizeKpiId(kpiId)}_`;
  try {
    await deleteSelected(kpiId, (name) => name.includes(part));
  } catch {
    // Ends quietly; whatever is left can be deleted again.
  }
}
