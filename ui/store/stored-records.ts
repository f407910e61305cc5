// Records of a list file as a hand edit or another version may have left them: only objects
// with an id are records; anything else is skipped so one bad element cannot break every
// reader of the list.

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
