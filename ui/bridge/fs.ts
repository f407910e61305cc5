import { HostFailure, readBatchAnswer } from "./host-failure";
import { invoke, invokeCoded } from "./invoke";

// File access through the host, limited to the app-data and resource trees and to what
// the user picked in a dialog. Paths are relative to `baseDir` when it is given, else
// absolute.

export type BaseDirectory = "AppData" | "Home" | "Resource";

export interface FsOptions {
  baseDir?: BaseDirectory;
}

type FolderMovedListener = (folder: string) => void;
const folderMovedListeners = new Set<FolderMovedListener>();
/** Folders announced: each is told once, until it is watched again. */
const announcedMoved = new Set<string>();
/** Announced before anyone listened (a start-up write): the first listener hears of them. */
const unheardMoved: string[] = [];

/** Hears once of each folder whose calls were refused because it moved; gets its path. */
export function onFolderMoved(listener: FolderMovedListener): () => void {
  folderMovedListeners.add(listener);
  for (const folder of unheardMoved.splice(0)) listener(folder);
  return () => {
    folderMovedListeners.delete(listener);
  };
}

/**
 * One notice per folder, however many calls and files the host refused because the path of
 * the folder it was granted no longer leads to the folder it opened (moved, removed or a link
 * re-pointed).
 */
function noticeFolderMoved(failures: readonly (HostFailure | null)[]): void {
  const folder = failures.find((f) => f?.code === "folder-moved" && f.folder !== undefined)?.folder;
  if (folder === undefined) return;
  if (announcedMoved.has(folder)) return;
  announcedMoved.add(folder);
  if (folderMovedListeners.size === 0) unheardMoved.push(folder);
  for (const listener of [...folderMovedListeners]) listener(folder);
}

/** A call that changes files; rejects with the error text. */
async function change<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  try {
    return await invokeCoded<T>(cmd, args);
  } catch (error) {
    throw failureText(error);
  }
}

/** The text a failed change rejects with, once a moved folder is announced. */
function failureText(error: unknown): unknown {
  if (!(error instanceof HostFailure)) return error;
  noticeFolderMoved([error]);
  return error.message;
}

/** A new file's name was taken: nothing was written and what is there was kept. */
export class NameTaken {
  /** The host's text, for a caller that gives up. */
  constructor(readonly message: string) {}
}

export interface DirEntry {
  name: string;
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
}

export function exists(path: string, options: FsOptions = {}): Promise<boolean> {
  return invoke<boolean>("plugin:fs|exists", { path, ...options });
}

export async function mkdir(
  path: string,
  options: FsOptions & { recursive?: boolean } = {},
): Promise<void> {
  await change("plugin:fs|mkdir", { path, ...options });
}

/**
 * Has the host watch the data folder at `path` for every later write below it: once its path
 * leads to another folder or to none, writes there fail as moved (and are announced once)
 * and nothing makes the folder again at that path, until it is watched again. A missing folder
 * counts as moved unless `create` lets the first write make it. Answers whether it is there.
 */
export async function watchFolder(
  path: string,
  options: FsOptions & { create: boolean },
): Promise<boolean> {
  const present = await invoke<boolean>("plugin:fs|watch_folder", { path, ...options });
  announcedMoved.clear();
  unheardMoved.length = 0;
  return present;
}

export function readTextFile(path: string, options: FsOptions = {}): Promise<string> {
  return invoke<string>("plugin:fs|read_text_file", { path, ...options });
}

/** Reads many files in one call; a file that cannot be read gives null in its place. */
export function readTextFiles(
  paths: string[],
  options: FsOptions = {},
): Promise<(string | null)[]> {
  if (paths.length === 0) return Promise.resolve([]);
  return invoke<(string | null)[]>("plugin:fs|read_text_files", { paths, ...options });
}

/**
 * Writes the whole text and flushes it to disk. The host writes a temporary file beside the
 * target and renames it over the target, so a crash or a full disk leaves the old text or the
 * new one, never a part.
 */
export async function writeTextFile(
  path: string,
  contents: string,
  options: FsOptions = {},
): Promise<void> {
  await change("plugin:fs|write_text_file", { path, contents, ...options });
}

/**
 * As writeTextFile, but only while nothing has the name: null once written, NameTaken (nothing
 * written, what is there kept) when the name is taken.
 */
export async function createTextFile(
  path: string,
  contents: string,
  options: FsOptions = {},
): Promise<NameTaken | null> {
  try {
    await invokeCoded("plugin:fs|write_text_file", { path, contents, ...options, createNew: true });
    return null;
  } catch (error) {
    if (error instanceof HostFailure && error.code === "exists")
      return new NameTaken(error.message);
    throw failureText(error);
  }
}

/**
 * Replaces the file atomically, but only while it still holds exactly `expected` (null: only
 * while it is missing), so a change based on a read never overwrites what came after it.
 * False, touching nothing, when the file holds anything else.
 */
export function replaceTextFileIf(
  path: string,
  contents: string,
  expected: string | null,
  options: FsOptions = {},
): Promise<boolean> {
  return change<boolean>("plugin:fs|replace_text_file_if", {
    path,
    contents,
    expected,
    ...options,
  });
}

export interface TextFile {
  path: string;
  contents: string;
  /** As `createTextFile`: only while nothing has the name. */
  createNew?: boolean;
}

/**
 * Writes many files in one call, each replaced atomically; answers, in the order given, null
 * for each file written, NameTaken for a `createNew` file whose name is taken (nothing
 * written), else its error text.
 */
export async function writeTextFiles(
  files: TextFile[],
  options: FsOptions = {},
): Promise<(string | null | NameTaken)[]> {
  if (files.length === 0) return [];
  const answers = await change<unknown[]>("plugin:fs|write_text_files", { files, ...options });
  const failures = answers.map(readBatchAnswer);
  noticeFolderMoved(failures);
  return failures.map((failure, i) => {
    if (failure === null) return null;
    return failure.code === "exists" && files[i].createNew === true
      ? new NameTaken(failure.message)
      : failure.message;
  });
}

/**
 * Removes, in that one folder, the temporary files an interrupted write left behind
 * (older than an hour); answers how many went. A missing folder holds none.
 */
export function removeStaleTemps(path: string, options: FsOptions = {}): Promise<number> {
  return change<number>("plugin:fs|remove_stale_temps", { path, ...options });
}

export async function rename(
  oldPath: string,
  newPath: string,
  options: FsOptions = {},
): Promise<void> {
  await change("plugin:fs|rename", { oldPath, newPath, ...options });
}

export async function remove(
  path: string,
  options: FsOptions & { recursive?: boolean } = {},
): Promise<void> {
  await change("plugin:fs|remove", { path, ...options });
}

/** Entries sorted by name. */
export function readDir(path: string, options: FsOptions = {}): Promise<DirEntry[]> {
  return invoke<DirEntry[]>("plugin:fs|read_dir", { path, ...options });
}

/**
 * Names only, sorted; with `from`, only names at or after it (a folder of date-prefixed
 * files can be listed from a day on, so the cost follows the days asked for); with `match`,
 * only names that glob matches (`*`, `?`, `[a-z]`, `[!…]`, `\` escapes; `/` and a leading
 * `.` are plain characters), chosen by the host so the reply holds only those.
 */
export function readDirNames(
  path: string,
  options: FsOptions & { from?: string; match?: string } = {},
): Promise<string[]> {
  return invoke<string[]>("plugin:fs|read_dir", { path, namesOnly: true, ...options });
}
