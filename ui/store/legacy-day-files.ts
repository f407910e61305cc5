import { readDirNames } from "../bridge/fs";
import { isDayKey } from "./calendar-days";
import {
  currentDataRoot,
  ENTRIES_FOLDER,
  ensureDataFoldersOnce,
  rootFile,
  type DataRoot,
} from "./data-root";

// The start's check for day files of older versions (<day>.json) is the first listing of the
// entries folder, which makes the host build its kept index of it: the whole folder read and
// sorted, on a large workspace the longest single step before the dashboard's reads can go
// out. So the start sends it as soon as the settings are read, with the test that the
// folders exist, and the migration takes its answer. (Sent from the page's entry beside the
// settings read, before the document's first paint, it made that paint later.)

// The day files' names as a glob, for the host to pick them out of a folder of many thousands.
const LEGACY_DAY_GLOB = "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9].json";

const LEGACY_DAY_FILE = /^\d{4}-\d{2}-\d{2}\.json$/;

/** The host's glob also lets through names that are no calendar day ("2024-13-01.json"). */
function isLegacyDayFile(name: string): boolean {
  return LEGACY_DAY_FILE.test(name) && isDayKey(name.slice(0, 10));
}

let early: { root: Promise<DataRoot>; names: Promise<string[]> } | null = null;

/** The day files in the entries folder of `root`, sorted. */
export async function listLegacyDayFileNames(root: DataRoot): Promise<string[]> {
  const names = await readDirNames(rootFile(root, ENTRIES_FOLDER), {
    ...root.fs,
    match: LEGACY_DAY_GLOB,
  });
  return names.filter(isLegacyDayFile);
}

/** Sends the checks now, once per page life; the migration takes the day files' answer. */
export function checkEntriesFolderAtStart(): void {
  if (early) return;
  const root = currentDataRoot();
  // Readers wait for this test once per page life; it fails quietly here and again for them.
  root.then(ensureDataFoldersOnce).catch(() => undefined);
  const names = root.then(listLegacyDayFileNames);
  // A failed check is asked again by the migration, once the folders exist.
  names.catch(() => undefined);
  early = { root, names };
}

/**
 * The early check's answer when it was asked in the folder `root` and came back; else null,
 * and the caller lists the folder itself. The answer is handed out once.
 */
export async function takeEarlyLegacyDayFiles(root: DataRoot): Promise<string[] | null> {
  const asked = early;
  if (!asked) return null;
  early = null;
  try {
    return (await asked.root) === root ? await asked.names : null;
  } catch {
    return null;
  }
}
