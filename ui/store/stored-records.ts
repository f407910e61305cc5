import { isArray, UNCHANGED, updateJsonFile, type JsonFileOptions } from "./json-file";

// Records of a list file as a hand edit or another version may have left them: only objects
// with an id are records; anything else is skipped so one bad element cannot break every
// reader of the list, and carried through every write unchanged, so nothing is lost with it.

function isIdentified(value: unknown): boolean {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const id = (value as { id?: unknown }).id;
  return typeof id === "string" && id !== "";
}

export function keepIdentifiedRecords<T>(list: readonly unknown[], path: string): T[] {
  const kept = list.filter(isIdentified) as T[];
  const skipped = list.length - kept.length;
  if (skipped > 0) {
    console.warn(`[store] Skipped ${skipped} record(s) without an id in ${path}`);
  }
  return kept;
}

/** A change to a list's records: the new records, or UNCHANGED. */
export type RecordListChange<T> = (
  records: T[],
) => T[] | typeof UNCHANGED | Promise<T[] | typeof UNCHANGED>;

/**
 * Applies `change` to the records of a list file (see `updateJsonFile`); the elements that
 * are no records stay in the file after them. `change` gives the new records, or UNCHANGED.
 * True once written.
 */
export function updateRecordList<T>(
  path: string,
  change: RecordListChange<T>,
  options: JsonFileOptions = {},
): Promise<boolean> {
  return updateJsonFile<unknown[]>(
    path,
    [],
    async (list) => {
      const next = await change(keepIdentifiedRecords<T>(list, path));
      return next === UNCHANGED ? UNCHANGED : [...next, ...list.filter((r) => !isIdentified(r))];
    },
    { ...options, shape: isArray },
  );
}
