import { exists, readTextFile, remove } from "../bridge/fs";
import { currentDataRoot, ENTRIES_FOLDER, ensureDataFoldersOnce, rootFile } from "./data-root";
import { sanitizeKpiId } from "./entry-names";
import { listLegacyDayFileNames, takeEarlyLegacyDayFiles } from "./legacy-day-files";
import { parseJson } from "./json-file";
import { writeJsonFileAtomic } from "./workspace-files";

// Older versions kept one file per day (<day>.json, an array of entries). Once per page
// life those are split into one file per value and removed. Target names depend only on the
// day file's content, so a run that stopped half-way is safely retried at the next start:
// a target that already exists is kept and its element not written again.

interface LegacyEntry {
  kpiId: string;
  createdAt?: unknown;
}

let run: Promise<boolean> | null = null;

function isLegacyEntry(value: unknown): value is LegacyEntry {
  if (typeof value !== "object" || value === null) return false;
  const kpiId = (value as { kpiId?: unknown }).kpiId;
  return typeof kpiId === "string" && kpiId !== "";
}

function parseDayFile(text: string): LegacyEntry[] | null {
  const value = parseJson(text);
  return Array.isArray(value) && value.every(isLegacyEntry) ? value : null;
}

/**
 * Target names: <day>_<sanitised id>_<ms of createdAt>.json. Further entries with the same
 * name get "_2", "_3"… in file order, so entries recorded in one millisecond all survive.
 */
function targetNames(day: string, entries: LegacyEntry[]): string[] {
  const seen = new Map<string, number>();
  return entries.map((entry) => {
    const base = `${day}_${sanitizeKpiId(entry.kpiId)}_${new Date(String(entry.createdAt)).getTime()}`;
    const count = (seen.get(base) ?? 0) + 1;
    seen.set(base, count);
    return count === 1 ? `${base}.json` : `${base}_${count}.json`;
  });
}

/** Whether the folder held day files (and so may have changed). */
async function migrate(): Promise<boolean> {
  const root = await currentDataRoot();
  // The start's early check is usually back by now; the folders are tested meanwhile.
  const early = takeEarlyLegacyDayFiles(root);
  await ensureDataFoldersOnce(root);
  try {
    const dayFiles = (await early) ?? (await listLegacyDayFileNames(root));
    if (dayFiles.length === 0) return false;
    for (const name of dayFiles) {
      const path = rootFile(root, ENTRIES_FOLDER, name);
      let text: string;
      try {
        text = await readTextFile(path, root.fs);
      } catch {
        continue;
      }
      const entries = parseDayFile(text);
      if (!entries) {
        console.error(
          `[store] Corrupt legacy entry file ${path}; skipping migration, file preserved`,
        );
        continue;
      }
      const targets = targetNames(name.slice(0, 10), entries);
      for (const [i, entry] of entries.entries()) {
        const target = rootFile(root, ENTRIES_FOLDER, targets[i]);
        if (await exists(target, root.fs)) continue;
        await writeJsonFileAtomic(root, target, entry);
      }
      await remove(path, root.fs);
    }
  } catch {
    // Stops here; files written so far stay and the next page life carries on.
  }
  return true;
}

let finished = false;

/**
 * Runs once per page life; every caller waits for that one run. True when the entries folder
 * held day files of older versions and the run was not over when asked, so that a listing
 * taken meanwhile may be out of date.
 */
export function migrateLegacyEntryFiles(): Promise<boolean> {
  if (!run) {
    run = migrate();
    run.then(
      () => (finished = true),
      () => undefined,
    );
  }
  return finished ? Promise.resolve(false) : run;
}
