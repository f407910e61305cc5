/** One request header as the editor shows it: two free texts. */
export interface HeaderRow {
  key: string;
  value: string;
}

export function headersToRows(headers: Record<string, string> | undefined): HeaderRow[] {
  return Object.entries(headers ?? {}).map(([key, value]) => ({ key, value }));
}

/** Rows with a blank key drop out; keys are trimmed, values kept as typed; the later row wins. */
export function rowsToHeaders(rows: readonly HeaderRow[]): Record<string, string> {
  const headers: Record<string, string> = {};
  for (const row of rows) {
    const key = row.key.trim();
    if (key !== "") headers[key] = row.value;
  }
  return headers;
}
