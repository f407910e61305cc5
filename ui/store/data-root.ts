import { exists, mkdir, watchFolder, type FsOptions } from "../bridge/fs";
import { join } from "../bridge/path";
import { getDataDirectory } from "./config-store";
import { announceDataFolderMissing } from "./file-notices";
import { noteWriteFinished } from "./write-generation";

// The folder that holds the workspace: the settings' data directory (an absolute path),
// else "zelvanor" in the app-data directory. Resolved once, kept until `resetDataRoot`;
// an operation resolves it once and finishes in that folder even if it changes meanwhile.

export const DEFAULT_DATA_FOLDER = "zelvanor";
export const ENTRIES_FOLDER = "entries";

export interface DataRoot {
  path: string;
  custom: boolean;
  /** A custom root is addressed by absolute paths; the default one relative to app data. */
  fs: FsOptions;
  /**
   * A configured folder that was not there when the root was resolved: moved, or on a drive
   * not connected. Nothing makes it again; the workspace is shown as missing, not as new.
   */
  missing?: boolean;
}

let resolved: Promise<DataRoot> | null = null;
const foldersReady = new WeakMap<DataRoot, Promise<void>>();

async function resolveFromSettings(): Promise<DataRoot> {
  const directory = await getDataDirectory();
  const root: DataRoot =
    typeof directory === "string" && directory !== ""
      ? { path: directory, custom: true, fs: {} }
      : { path: DEFAULT_DATA_FOLDER, custom: false, fs: { baseDir: "AppData" } };
  // The host checks the folder's identity before each write from here on, wherever it lies.
  // Only the default folder may be made by a write (the first start); a configured one that
  // is missing is said now.
  let present = true;
  try {
    present = await watchFolder(root.path, { ...root.fs, create: !root.custom });
  } catch (error) {
    // Outside every granted folder: each write says so itself.
    console.error("Data folder watch failed:", error);
  }
  if (!present && root.custom) {
    root.missing = true;
    announceDataFolderMissing(root.path);
  }
  return root;
}

export function currentDataRoot(): Promise<DataRoot> {
  if (!resolved) {
    const pending = resolveFromSettings();
    resolved = pending;
    pending.catch(() => {
      if (resolved === pending) resolved = null;
    });
  }
  return resolved;
}

export async function resolveDataRoot(): Promise<string> {
  return (await currentDataRoot()).path;
}

/** The configured data folder's path when it was missing at its resolve, else null. */
export async function missingDataFolder(): Promise<string | null> {
  const root = await currentDataRoot();
  return root.missing === true ? root.path : null;
}

export function resetDataRoot(): void {
  resolved = null;
  // A read still running against the old root must not be shared with later loads.
  noteWriteFinished();
}

export function rootFile(root: DataRoot, ...parts: string[]): string {
  return join(root.path, ...parts);
}

async function ensureFolder(root: DataRoot, path: string): Promise<void> {
  if (!(await exists(path, root.fs))) await mkdir(path, { ...root.fs, recursive: true });
}

/** Creates the root and its entries folder when missing; failures propagate. */
export async function ensureDataFolders(root?: DataRoot): Promise<void> {
  const target = root ?? (await currentDataRoot());
  // Never made again: reads find nothing there and each write is refused by the host.
  if (target.missing === true) return;
  // The usual case in one call: an entries folder means its parent is there too.
  if (await exists(rootFile(target, ENTRIES_FOLDER), target.fs)) return;
  await ensureFolder(target, target.path);
  await ensureFolder(target, rootFile(target, ENTRIES_FOLDER));
}

/** For readers: the folders are checked once per root and page life, not on every query. */
export function ensureDataFoldersOnce(root: DataRoot): Promise<void> {
  let ready = foldersReady.get(root);
  if (!ready) {
    ready = ensureDataFolders(root);
    ready.catch(() => foldersReady.delete(root));
    foldersReady.set(root, ready);
  }
  return ready;
}
