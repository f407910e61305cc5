import {
  exists,
  readTextFile,
  rename,
  replaceTextFileIf,
  writeTextFile,
  type FsOptions,
} from "../bridge/fs";
import { join, resolveDirectory } from "../bridge/path";
import { FileChangingError } from "./changing-file";
import { announceMovedAside } from "./file-notices";
import { noteWriteFinished } from "./write-generation";

// Whole-file JSON access shared by the settings, the connection list and the workspace.
// The host replaces a file atomically in one call, so a torn write never reaches it, and
// only while the file still holds the text a change was based on, so neither another
// program's edit nor a read that met its write halfway is overwritten. Only a missing file
// reads as the default silently. Unusable content may be another program's write in
// progress: a change (and a read that decides) reads it again, and only content that stays
// the same long enough counts as damaged; that is set aside before anything may replace it,
// and the user is told.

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
  /**
   * The read decides something (whether a record exists): a file that may still be changing
   * is read again until it is usable or judged damaged, never taken as the fallback meanwhile.
   */
  decides?: boolean;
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
  if (options.decides) return readDecidingJsonFile(path, fallback, options);
  return readJsonFileOnce(path, fallback, options, false);
}

async function readDecidingJsonFile<T>(
  path: string,
  fallback: T,
  options: JsonFileOptions,
): Promise<T> {
  const settled = await readSettled<T>(path, options, options.readText);
  if (settled.state === "usable") return settled.value;
  if (settled.state === "damaged" && !options.quiet) {
    console.error(`[store] Damaged file at ${path}; using fallback (file preserved for recovery)`);
  }
  return fallback;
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

// Another program may be writing the file in place while it is read (truncate, then write,
// with pauses): unusable text counts as damage only once it has stayed the same for this long.
// Outside writers were seen pausing up to 1 s in the middle of a file; twice that.
export const STABLE_WINDOW_MS = 2000;
// Unusable text that keeps changing for this long: the caller gives up, having written nothing.
export const CHANGING_LIMIT_MS = 4 * STABLE_WINDOW_MS;
// Pauses between reads of an unusable file: short at first, as most writes end quickly.
const FIRST_PAUSE_MS = 40;
const LONGEST_PAUSE_MS = 250;
// A change whose file keeps changing under it gives up after this many conditional replaces.
const CHANGE_ATTEMPTS = 8;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

type Settled<T> =
  | { state: "usable"; value: T; text: string }
  | { state: "missing" }
  | { state: "damaged"; problem: "unparseable"; text: string }
  | { state: "damaged"; problem: "unreadable"; cause: string };

/**
 * Reads a file until what it holds can be judged: usable, missing, or damaged. Unusable text
 * (or a read failing with one cause) is damage only once it has stayed the same for
 * STABLE_WINDOW_MS; until then the file is read again. Rejects with FileChangingError when it
 * stays unusable but keeps changing for CHANGING_LIMIT_MS, and with the host's error when the
 * file's presence cannot be learnt.
 */
async function readSettled<T>(
  path: string,
  options: JsonFileOptions,
  firstRead: (path: string, fs?: FsOptions) => Promise<string> = readTextFile,
): Promise<Settled<T>> {
  const started = performance.now();
  let seen: string | undefined;
  let seenSince = started;
  let pauseMs = FIRST_PAUSE_MS;
  for (let read = firstRead; ; read = readTextFile) {
    const readStarted = performance.now();
    let settled: Settled<T>;
    try {
      const text = await read(path, options.fs);
      const value = parseJson(text, options.shape);
      if (value !== undefined) return { state: "usable", value: value as T, text };
      settled = { state: "damaged", problem: "unparseable", text };
    } catch (error) {
      // Missing now means missing at the read too; a file there now may have been written
      // since, so it is judged like any other.
      if (!(await exists(path, options.fs))) return { state: "missing" };
      settled = { state: "damaged", problem: "unreadable", cause: errorText(error) };
    }
    const state =
      settled.problem === "unparseable" ? `text:${settled.text}` : `error:${settled.cause}`;
    if (state !== seen) {
      seen = state;
      seenSince = performance.now();
    } else if (readStarted - seenSince >= STABLE_WINDOW_MS) {
      return settled;
    }
    if (performance.now() - started >= CHANGING_LIMIT_MS) throw new FileChangingError(path);
    await pause(pauseMs);
    pauseMs = Math.min(2 * pauseMs, LONGEST_PAUSE_MS);
  }
}

interface Base<T> {
  value: T;
  /** The exact text the value came from; null when the file was missing (or set aside). */
  text: string | null;
}

/**
 * Reads a file as the base of a change. A missing file is the fallback; a file judged
 * damaged is set aside first (and the user told), then it is the fallback too. Rejects,
 * having written nothing, when the file's state cannot be learnt.
 */
async function readBase<T>(path: string, fallback: T, options: JsonFileOptions): Promise<Base<T>> {
  const settled = await readSettled<T>(path, options);
  switch (settled.state) {
    case "usable":
      return { value: settled.value, text: settled.text };
    case "missing":
      return { value: fallback, text: null };
    case "damaged":
      if (settled.problem === "unparseable") {
        await setAside(path, "unparseable", settled.text, options);
        return { value: fallback, text: settled.text };
      }
      await setAside(path, "unreadable", null, options);
      console.error(`[store] ${settled.cause}`);
      return { value: fallback, text: null };
  }
}

/** What a change gives back when there is nothing to write. */
export const UNCHANGED: unique symbol = Symbol("unchanged");

/**
 * Applies `change` to the file's content and writes the result, replacing the file only if it
 * still holds the text the change was based on; when it changed meanwhile, the change is
 * applied again to the new content. `change` may run more than once, so what else it does must
 * bear repeating. A missing file, and one that was set aside, reads as `fallback`. True once
 * written; false when the change gave UNCHANGED. Rejects with FileChangingError, having
 * written nothing, when another program kept changing the file.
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
  throw new FileChangingError(path);
}

/** Replaces the file with the value as 2-space JSON; on failure the target keeps its content. */
export async function replaceJsonFile(
  path: string,
  value: unknown,
  options: JsonFileOptions = {},
): Promise<void> {
  await updateJsonFile(path, null, () => value, options);
}
