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

/** The ".json" names of the entries folder, sorted so "first wins" rules agree everywhere. */
/** Entry file names, sorted; with `fromDay`, only those of that day and later. */
export async function listEntryFileNames(root: DataRoot, fromDay?: string): Promise<string[]> {
  const names = await readDirNames(rootFile(root, ENTRIES_FOLDER), {
    ...root.fs,
    ...(fromDay ? { from: fromDay } : {}),
  });
  return names.filter((name) => name.endsWith(".json")).sort(compareText);
}
