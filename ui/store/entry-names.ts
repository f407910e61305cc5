import { readDirNames } from "../bridge/fs";
import { ENTRIES_FOLDER, rootFile, type DataRoot } from "./data-root";

// Names in the entries folder. A value's file is <day>_<sanitised KPI id>_<epoch ms>_<counter>.json;
// a legacy day file is <day>.json holding an array of that day's entries.

const DAY_PREFIX = /^(\d{4}-\d{2}-\d{2})_/;
const LEGACY_DAY_FILE = /^\d{4}-\d{2}-\d{2}\.json$/;

let entryCounter = 0;

export function sanitizeKpiId(kpiId: string): string {
  return kpiId.replace(/[^A-Za-z0-9_-]/g, "_");
}

export function entryFileName(day: string, kpiId: string): string {
  entryCounter += 1;
  return `${day}_${sanitizeKpiId(kpiId)}_${Date.now()}_${entryCounter}.json`;
}

/** The calendar day a value's file belongs to, or null for other names. */
export function dayOfEntryFile(name: string): string | null {
  return DAY_PREFIX.exec(name)?.[1] ?? null;
}

export function isLegacyDayFile(name: string): boolean {
  return LEGACY_DAY_FILE.test(name);
}

export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The name with every run of digits padded, so text order compares numbers as numbers. */
function numericSortKey(name: string): string {
  return name.replace(/\d+/g, (digits) => digits.padStart(20, "0"));
}

/**
 * Sorts names so that the time and counter parts compare as numbers: of files written in one
 * millisecond, counter 10 comes after counter 9, and "written later" agrees everywhere.
 */
export function sortEntryFileNames(names: readonly string[]): string[] {
  return names
    .map((name) => ({ name, key: numericSortKey(name) }))
    .sort((a, b) => compareText(a.key, b.key))
    .map(({ name }) => name);
}

/** The ".json" names of the entries folder in written order; with `fromDay`, that day on. */
export async function listEntryFileNames(root: DataRoot, fromDay?: string): Promise<string[]> {
  const names = await readDirNames(rootFile(root, ENTRIES_FOLDER), {
    ...root.fs,
    ...(fromDay ? { from: fromDay } : {}),
  });
  return sortEntryFileNames(names.filter((name) => name.endsWith(".json")));
}
