import { isPlainObject } from "../../store/json-file";

/** One request header as the editor shows it: two free texts. */
export interface HeaderRow {
  key: string;
  value: string;
}

/** A hand-edited value that is not a text shows as its JSON, so saving it makes it one. */
export function headersToRows(headers: unknown): HeaderRow[] {
  if (!isPlainObject(headers)) return [];
  return Object.entries(headers as Record<string, unknown>).map(([key, value]) => ({
    key,
    value: typeof value === "string" ? value : (JSON.stringify(value) ?? ""),
  }));
}

/** Rows with a blank key drop out; keys are trimmed, values kept as typed; the later row wins. */
export function rowsToHeaders(rows: readonly HeaderRow[]): Record<string, string> {
  const headers: Record<string, string> = {};
  for (const row of rows) {
    const key = row.key.trim();
    // Defined, not assigned: "__proto__" stays a name the headers check can refuse.
    if (key !== "") {
      Object.defineProperty(headers, key, {
        value: row.value,
        enumerable: true,
        writable: true,
        configurable: true,
      });
    }
  }
  return headers;
}
