import { exists, readTextFile, remove, rename, writeTextFile, type FsOptions } from "../bridge/fs";

// Whole-file JSON access shared by the settings, the connection list and the workspace.
// A file is replaced by writing a temporary file beside it and renaming that over it, so
// a torn write can only ever damage the temporary file.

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
}

let tempCounter = 0;

export function toJsonText(value: unknown): string {
  return JSON.stringify(value, null, 2);
}

/** The parsed content, or undefined when the text is not JSON of the wanted shape. */
export function parseJson(text: string, shape: Shape = anyShape): unknown {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return undefined;
  }
  return shape(value) ? value : undefined;
}

/** Reads a JSON file; a missing, unreadable or unusable file gives the fallback. */
export async function readJsonFile<T>(
  path: string,
  fallback: T,
  options: JsonFileOptions = {},
): Promise<T> {
  let text: string;
  try {
    text = await readTextFile(path, options.fs);
  } catch {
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

/** Moves an unusable file aside so the write that follows cannot destroy it. */
export async function quarantineCorruptFile(
  path: string,
  options: JsonFileOptions = {},
): Promise<void> {
  try {
    if (!(await exists(path, options.fs))) return;
    const text = await readTextFile(path, options.fs);
    if (parseJson(text, options.shape) !== undefined) return;
    const aside = `${path}.corrupt-${quarantineStamp()}`;
    await rename(path, aside, options.fs);
    console.error(`[store] Quarantined unparseable file to ${aside} before overwrite`);
  } catch {
    // Best effort: the write goes ahead either way.
  }
}

/**
 * Replaces the file with the value as 2-space JSON. On failure the target keeps its
 * previous content and the temporary file is removed.
 */
export async function replaceJsonFile(
  path: string,
  value: unknown,
  options: JsonFileOptions = {},
): Promise<void> {
  await quarantineCorruptFile(path, options);
  tempCounter += 1;
  const temp = `${path}.${Date.now()}.${tempCounter}.tmp`;
  try {
    await writeTextFile(temp, toJsonText(value), options.fs);
    await rename(temp, path, options.fs);
  } catch (error) {
    await remove(temp, options.fs).catch(() => undefined);
    throw error;
  }
}
