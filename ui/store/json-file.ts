import {
  exists,
  readTextFile,
  rename,
  replaceTextFileIf,
  writeTextFile,
  type FsOptions,
} from "../bridge/fs";
import { join, resolveDirectory } from "../bridge/path";
import { announceMovedAside } from "./file-notices";
import { noteWriteFinished } from "./write-generation";

// Whole-file JSON access shared by the settings, the connection list and the workspace.
// The host replaces a file atomically in one call, so a torn write never reaches it, and
// only while the file still holds the text a change was based on, so neither another
// program's edit nor a read that met its write halfway is overwritten. Only a missing file
// reads as the default silently; a file that stays unreadable or unparseable is set aside
// before anything may replace it, and the user is told.

/** Tells whether parsed content has the shape its reader expects. */
export type Shape = (value: unknown) => boolean;

export const anyShape: Shape = () => true;
export const isArray: Shape = (value) => Array.isArray(value);
export const isPlainObject: Shape = (value) =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export interface JsonFileOptions {
  fs?: FsOptions;
  /** Content of another shape counts as unparseable. */
  shape?: Shape;
  /** No console line when the content is unusable. */
  quiet?: boolean;
  /** Reads the text, when not with a read of its own (a read shared by several callers). */
  readText?: (path: string, fs?: FsOptions) => Promise<string>;
}

export function toJsonText(value: unknown): string {
  return JSON.stringify(value, null, 2);
}

/** Editors on some systems start UTF-8 files with a byte-order mark. */
export function withoutByteOrderMark(text: string): string {
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

/** The parsed content, or undefined when the text is not JSON of the wanted shape. */
export function parseJson(text: string, shape: Shape = anyShape): unknown {
  let value: unknown;
  try {
    value = JSON.parse(withoutByteOrderMark(text));
  } catch {
    return undefined;
  }
  return shape(value) ? value : undefined;
}

export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Reads a JSON file; a missing, unreadable or unusable file gives the fallback. */
export function readJsonFile<T>(
  path: string,
  fallback: T,
  options: JsonFileOptions = {},
): Promise<T> {
  return readJsonFileOnce(path, fallback, options, false);
}

async function readJsonFileOnce<T>(
  path: string,
  fallback: T,
  options: JsonFileOptions,
  retried: boolean,
): Promise<T> {
  let text: string;
  try {
    text = await (options.readText ?? readTextFile)(path, options.fs);
  } catch (error) {
    const missing = await exists(path, options.fs).then(
      (present) => !present,
      () => false,
    );
    // Missing at the read and there now: written meanwhile, so read once more.
    if (!missing && !retried) {
      return readJsonFileOnce(path, fallback, { ...options, readText: readTextFile }, true);
    }
    if (!missing && !options.quiet) {
      console.error(
        `[store] Unreadable file at ${path}; using fallback (file preserved for recovery): ${errorText(error)}`,
      );
    }
    return fallback;
  }
  const value = parseJson(text, options.shape);
  if (value === undefined) {
    if (!options.quiet) {
      console.error(
        `[store] Corrupt JSON at ${path}; using fallback (file preserved for recovery)`,
      );
    }
    return fallback;
  }
  return value as T;
}

function quarantineStamp(): string {
  return new Date().toISOString().replace(/[:.]/g, "-");
}

async function fullPath(path: string, fs: FsOptions = {}): Promise<string> {
  if (!fs.baseDir) return path;
  return join(await resolveDirectory(fs.baseDir).catch(() => ""), path);
}

type Problem = "unparseable" | "unreadable";

/**
 * Keeps what a file held before a write may replace it: the text that was read (a copy, so the
 * file itself is only ever replaced conditionally), or, for a file that cannot be read, the
 * file itself moved by a rename, which needs no read. Rejects when it cannot be kept.
 */
async function setAside(
  path: string,
  problem: Problem,
  text: string | null,
  options: JsonFileOptions,
): Promise<void> {
  const aside = `${path}.corrupt-${quarantineStamp()}`;
  try {
    if (text === null) await rename(path, aside, options.fs);
    else await writeTextFile(aside, text, options.fs);
  } catch (error) {
    throw `Could not move the ${problem} file ${path} aside, so it was left as it is and not overwritten: ${errorText(error)}`;
  }
  console.error(`[store] Quarantined ${problem} file to ${aside} before overwrite`);
  announceMovedAside({
    path: await fullPath(path, options.fs),
    aside: await fullPath(aside, options.fs),
  });
}

// Another program may be writing the file while it is read (truncate, then write): a read
// that failed or gave unusable text is repeated after a pause, and only what stays the same
// counts as damaged.
const READ_ATTEMPTS = 3;
const READ_PAUSE_MS = 40;
// A change whose file keeps changing under it gives up after this many reads.
const CHANGE_ATTEMPTS = 8;

const pause = () => new Promise((resolve) => setTimeout(resolve, READ_PAUSE_MS));

interface Base<T> {
  value: T;
  /** The exact text the value came from; null when the file was missing (or set aside). */
  text: string | null;
}

/**
 * Reads a file as the base of a change. A missing file is the fallback; a file that stays
 * unusable is set aside first (and the user told), then it is the fallback too. Rejects,
 * having written nothing, when the file's state cannot be learnt.
 */
async function readBase<T>(path: string, fallback: T, options: JsonFileOptions): Promise<Base<T>> {
  let seen: string | undefined;
  for (let attempt = 1; ; attempt += 1) {
    let text: string;
    try {
      text = await readTextFile(path, options.fs);
    } catch (error) {
      // Missing now means missing at the read too; a file there now may have been written
      // since, so it is read again rather than judged.
      if (!(await exists(path, options.fs))) return { value: fallback, text: null };
      if (attempt < READ_ATTEMPTS) {
        await pause();
        continue;
      }
      await setAside(path, "unreadable", null, options);
      console.error(`[store] ${errorText(error)}`);
      return { value: fallback, text: null };
    }
    const value = parseJson(text, options.shape);
    if (value !== undefined) return { value: value as T, text };
    if (attempt < READ_ATTEMPTS && text !== seen) {
      seen = text;
      await pause();
      continue;
    }
    await setAside(path, "unparseable", text, options);
    return { value: fallback, text };
  }
}

/** What a change gives back when there is nothing to write. */
export const UNCHANGED: unique symbol = Symbol("unchanged");

/**
 * Applies `change` to the file's content and writes the result, replacing the file only if it
 * still holds the text the change was based on; when it changed meanwhile, the change is
 * applied again to the new content. `change` may run more than once, so what else it does must
 * bear repeating. A missing file, and one that was set aside, reads as `fallback`. True once
 * written; false when the change gave UNCHANGED.
 */
export async function updateJsonFile<T>(
  path: string,
  fallback: T,
  change: (current: T) => unknown,
  options: JsonFileOptions = {},
): Promise<boolean> {
  for (let attempt = 0; attempt < CHANGE_ATTEMPTS; attempt += 1) {
    const base = await readBase(path, fallback, options);
    const next = await change(base.value);
    if (next === UNCHANGED) return false;
    try {
      if (await replaceTextFileIf(path, toJsonText(next), base.text, options.fs)) return true;
    } finally {
      noteWriteFinished();
    }
  }
  throw `Could not save ${path}: another program kept changing it while it was saved`;
}

/** Replaces the file with the value as 2-space JSON; on failure the target keeps its content. */
export async function replaceJsonFile(
  path: string,
  value: unknown,
  options: JsonFileOptions = {},
): Promise<void> {
  await updateJsonFile(path, null, () => value, options);
}

/** Writes a file whose name is new, so there is nothing to move aside first. */
export async function writeNewJsonFile(
  path: string,
  value: unknown,
  fs: FsOptions = {},
): Promise<void> {
  try {
    await writeTextFile(path, toJsonText(value), fs);
  } finally {
    noteWriteFinished();
  }
}
