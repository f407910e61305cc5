// What an import leaves out of a document, and why, for the preview and the result to name.
// Records are listed one by one; entries are grouped by their KPI and reason with a count, as
// a file may hold thousands of them. A hostile file cannot make the list itself large: past
// MAX_LEFT_OUT_LISTED lines only a count is kept.

export type LeftOutKind = "project" | "kpi" | "entries" | "day" | "alert" | "connection";

export type LeftOutReason =
  /** Not a JSON object. */
  | "notRecord"
  /** Holds values nested deeper than the format has them. */
  | "tooDeep"
  /** `field` is missing or holds a value the application cannot use. */
  | "field"
  /** An earlier record of the document has the same id; that one is imported. */
  | "repeatedId"
  /** A day group whose key is no calendar day. */
  | "notDay"
  /** A day group that is no list of entries. */
  | "notList"
  /** Values of a KPI the import leaves out: they would belong to nothing. */
  | "kpiLeftOut";

export interface LeftOutRecord {
  kind: LeftOutKind;
  /** The record's id, for entries their KPI's, for a day group its key; "" when it has none. */
  id: string;
  /** The record's name (for entries their KPI's), when the document gives one. */
  name?: string;
  /** 1 for a record; for entries and day groups the number of values. */
  count: number;
  reason: LeftOutReason;
  /** The field at fault, as the file names it, for the reason "field". */
  field?: string;
}

export interface LeftOutList {
  /** In document order: projects, KPIs, days and entries, alerts, connections. */
  records: LeftOutRecord[];
  /** Lines past the listed ones, only counted. */
  notListed: number;
}

export const MAX_LEFT_OUT_LISTED = 100;
const MAX_SHOWN_LENGTH = 80;

/** A text of the document as it may be shown in a line: cut, never more than one line. */
export function shownText(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const line = value.replace(/\s+/g, " ");
  return line.length > MAX_SHOWN_LENGTH ? `${line.slice(0, MAX_SHOWN_LENGTH - 1)}…` : line;
}

/** Gathers the lines in document order; entries of one KPI and reason become one line. */
export class LeftOutCollector {
  private readonly lines: LeftOutRecord[] = [];
  private readonly groups = new Map<string, LeftOutRecord | null>();
  private notListed = 0;

  add(line: LeftOutRecord): void {
    const key = line.kind === "entries" ? JSON.stringify([line.id, line.reason, line.field]) : null;
    if (key !== null && this.groups.has(key)) {
      const group = this.groups.get(key);
      if (group) group.count += line.count;
      return;
    }
    const listed = this.lines.length < MAX_LEFT_OUT_LISTED ? { ...line } : null;
    if (listed) this.lines.push(listed);
    else this.notListed += 1;
    if (key !== null) this.groups.set(key, listed);
  }

  list(): LeftOutList {
    return { records: this.lines.map((line) => ({ ...line })), notListed: this.notListed };
  }
}
