import { exists, readTextFile, rename, writeTextFile, type FsOptions } from "../bridge/fs";
import { join, resolveDirectory } from "../bridge/path";
import { announceMovedAside } from "./file-notices";
import { noteWriteFinished } from "./write-generation";

// Whole-file JSON access shared by the settings, the connection list and the workspace.
// The host replaces a file atomically in one call, so a torn write never reaches it. Only a
// missing file reads as the default silently; a file that exists but cannot be read or
// parsed is moved aside before anything may replace it, and the user is told.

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
export async function readJsonFile<T>(
  path: string,
  fallback: T,
  options: JsonFileOptions = {},
): Promise<T> {
  let text: string;
  try {
    text = await (options.readText ?? readTextFile)(path, options.fs);
  } catch (error) {
    const missing = await exists(path, options.fs).then(
      (present) => !present,
      () => false,
    );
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

/**
 * Moves the file aside when it exists but cannot be read or parsed, so the write that follows
 * cannot destroy it. A rename needs no read, so even a file without read permission goes.
 * Rejects, touching nothing, when the file cannot be moved or its presence cannot be tested.
 */
export async function quarantineCorruptFile(
  path: string,
  options: JsonFileOptions = {},
): Promise<void> {
  let problem: string;
  try {
    const text = await readTextFile(path, options.fs);
    if (parseJson(text, options.shape) !== undefined) return;
    problem = "unparseable";
  } catch {
    if (!(await exists(path, options.fs))) return;
    problem = "unreadable";
  }
  const aside = `${path}.corrupt-${quarantineStamp()}`;
  try {
    await rename(path, aside, options.fs);
  } catch (error) {
    throw `Could not move the ${problem} file ${path} aside, so it was left as it is and not overwritten: ${errorText(error)}`;
  }
  console.error(`[store] Quarantined ${problem} file to ${aside} before overwrite`);
  announceMovedAside({
    path: await fullPath(path, options.fs),
    aside: await fullPath(aside, options.fs),
  });
}

/** Replaces the file with the value as 2-space JSON; on failure the target keeps its content. */
export async function replaceJsonFile(
  path: string,
  value: unknown,
  options: JsonFileOptions = {},
): Promise<void> {
  await quarantineCorruptFile(path, options);
  await writeNewJsonFile(path, value, options.fs);
}

/** Writes a file whose name is new, so there is nothing to move aside first. */
export async function writeNewJsonFile(
  path: string,
  value: unknown,
  fs: FsOptions = {},
): Promise<void> {
  try {
    await writeTextFile(path, toJsonText(value), { ...fs, atomic: true });
  } finally {
    noteWriteFinished();
  }
}
