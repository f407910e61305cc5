import { removeStaleTemps, type FsOptions } from "../bridge/fs";
import { APP_DATA, STORE_FOLDER } from "./app-data";
import { currentDataRoot, ENTRIES_FOLDER, rootFile } from "./data-root";

// Writes interrupted by a crash or a power cut leave temporary files beside their targets.
// The host removes those older than an hour; this asks it to, once per start, for every
// folder the store writes into.

/** Best effort: a folder that is missing or out of reach is simply skipped. */
export async function removeStaleTempFiles(): Promise<number> {
  const folders: { path: string; fs: FsOptions }[] = [{ path: STORE_FOLDER, fs: APP_DATA }];
  try {
    const root = await currentDataRoot();
    folders.push(
      { path: root.path, fs: root.fs },
      { path: rootFile(root, ENTRIES_FOLDER), fs: root.fs },
    );
  } catch {
    // Without settings only the settings folder is known.
  }
  const seen = new Set<string>();
  let removed = 0;
  for (const { path, fs } of folders) {
    const key = `${fs.baseDir ?? ""}:${path}`;
    if (seen.has(key)) continue;
    seen.add(key);
    removed += await removeStaleTemps(path, fs).catch(() => 0);
  }
  return removed;
}
