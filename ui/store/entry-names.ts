import { readDirNames } from "../bridge/fs";
import { isDayKey } from "./calendar-days";
import { ENTRIES_FOLDER, rootFile, type DataRoot } from "./data-root";

// Names in the entries folder. A value's file is
// <day>_<sanitised KPI id>_<epoch ms>_<counter>-<random>.json, where the random part is this
// page's own, so two copies of the application on one folder do not pick the same name in the
// same millisecond; older files lack "-<random>". A legacy day file is <day>.json holding an
// array of that day's entries. A name whose day is no real calendar day (a hand-made
// "2025-13-01_x.json") belongs to no day and is skipped.

const DAY_PREFIX = /^(\d{4}-\d{2}-\d{2})_/;

let entryCounter = 0;

const WRITER_ALPHABET = "0123456789abcdefghijklmnopqrstuvwxyz";

/** Eight random characters, drawn once per page. */
const writerPart = Array.from(
  crypto.getRandomValues(new Uint8Array(8)),
  (byte) => WRITER_ALPHABET[byte % WRITER_ALPHABET.length],
).join("");

export function sanitizeKpiId(kpiId: string): string {
  return kpiId.replace(/[^A-Za-z0-9_-]/g, "_");
}

/** A new name on each call; a file of that name is still created only where none is. */
export function entryFileName(day: string, kpiId: string): string {
  entryCounter += 1;
  return `${day}_${sanitizeKpiId(kpiId)}_${Date.now()}_${entryCounter}-${writerPart}.json`;
}

/** The calendar day a value's file belongs to, or null for other names. */
export function dayOfEntryFile(name: string): string | null {
  const day = DAY_PREFIX.exec(name)?.[1];
  return day !== undefined && isDayKey(day) ? day : null;
}

export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/**
 * The time and counter parts padded, so text order compares them as numbers. A converted
 * legacy file may carry the time alone; it counts as counter 0. The writer's part only parts
 * two copies' files of one millisecond and counter.
 */
function writtenOrderKey(name: string): string {
  const parts = /_(\d+)(?:_(\d+))?(-[0-9a-z]+)?\.json$/.exec(name);
  if (!parts) return name;
  const [, time, counter = "0", writer = ""] = parts;
  const key = `${name.slice(0, parts.index)}_${time.padStart(16, "0")}_${counter.padStart(12, "0")}`;
  return key + writer;
}

/**
 * Orders the files of one KPI as they were written: of files written in one millisecond,
 * counter 10 comes after counter 9.
 */
export function compareWrittenOrder(a: string, b: string): number {
  return compareText(writtenOrderKey(a), writtenOrderKey(b)) || compareText(a, b);
}

/** The ".json" names of the entries folder, sorted; with `fromDay`, that day and later. */
export async function listEntryFileNames(root: DataRoot, fromDay?: string): Promise<string[]> {
  const names = await readDirNames(rootFile(root, ENTRIES_FOLDER), {
    ...root.fs,
    ...(fromDay ? { from: fromDay } : {}),
  });
  const kept = names.filter((name) => name.endsWith(".json"));
  // The host answers them sorted already; sorting thousands of names again cost more than
  // checking.
  return isSorted(kept) ? kept : kept.sort(compareText);
}

function isSorted(names: readonly string[]): boolean {
  for (let i = 1; i < names.length; i++) if (compareText(names[i - 1], names[i]) > 0) return false;
  return true;
}
