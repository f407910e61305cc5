import { describe, expect, it } from "vitest";
import { alerts, connections, orphanKpi, projects } from "../testing/export-workspace";
import { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import type { ImportDocument } from "./import-document";
import {
  checkImportLimits,
  checkImportSize,
  IMPORT_COUNT_LIMITS,
  MAX_IMPORT_BYTES,
  ImportLimitError,
  type ImportLimit,
  type ImportRecordKind,
} from "./import-limits";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";

const project = (id: string, extra: Partial<Project> = {}): Project => ({
  ...projects[0],
  id,
  ...extra,
});
const kpi = (id: string, extra: Record<string, unknown> = {}): KpiDefinition => ({
  ...orphanKpi,
  id,
  ...extra,
});
const connection = (id: string, extra: Partial<Connection> = {}): Connection => ({
  ...connections[0],
  id,
  ...extra,
});
const alert = (id: string, extra: Partial<Alert> = {}): Alert => ({ ...alerts[0], id, ...extra });

const entry = (createdAt = "2025-04-01T08:00:00.000Z"): Entry => ({
  kpiId: "k1",
  value: 1,
  createdAt,
});

const many = <T>(count: number, make: (i: number) => T): T[] =>
  Array.from({ length: count }, (_, i) => make(i));

function document(parts: Partial<ImportDocument>): ImportDocument {
  return {
    projects: [],
    kpiDefinitions: [],
    entriesByDate: {},
    alerts: [],
    connections: [],
    invalidItems: 0,
    leftOut: { records: [], notListed: 0 },
    ...parts,
  };
}

/** `count` entries spread over days, as an export groups them. */
function entries(count: number): Record<string, Entry[]> {
  const days: Record<string, Entry[]> = {};
  for (let i = 0; i < count; i++) {
    const day = `2025-01-${String((i % 28) + 1).padStart(2, "0")}`;
    (days[day] ??= []).push(entry());
  }
  return days;
}

const text = (length: number) => "x".repeat(length);

/** The limit a check refuses with, or null when it passes. */
function refusal<T>(check: (input: T) => void, input: T): ImportLimit | null {
  try {
    check(input);
    return null;
  } catch (error) {
    if (error instanceof ImportLimitError) return error.limit;
    throw error;
  }
}

const textLimit = (
  record: ImportRecordKind,
  id: string,
  field: string,
  length: number,
  max: number,
  member?: string,
): ImportLimit => ({ kind: "text", record, id, field, ...(member ? { member } : {}), length, max });

describe("import limits", () => {
  const { projects: P, kpis: K, connections: C, alerts: A } = IMPORT_COUNT_LIMITS;
  it.each<[string, ImportDocument, ImportLimit | null]>([
    [
      "the most of every list at once",
      document({
        projects: many(P, (i) => project(`p${i}`)),
        kpiDefinitions: many(K, (i) => kpi(`k${i}`)),
        connections: many(C, (i) => connection(`c${i}`)),
        alerts: many(A, (i) => alert(`a${i}`)),
        entriesByDate: entries(IMPORT_COUNT_LIMITS.entries),
      }),
      null,
    ],
    [
      "one project too many",
      document({ projects: many(P + 1, (i) => project(`p${i}`)) }),
      { kind: "count", what: "projects", count: P + 1, max: P },
    ],
    [
      "one KPI too many",
      document({ kpiDefinitions: many(K + 1, (i) => kpi(`k${i}`)) }),
      { kind: "count", what: "kpis", count: K + 1, max: K },
    ],
    [
      "one connection too many",
      document({ connections: many(C + 1, (i) => connection(`c${i}`)) }),
      { kind: "count", what: "connections", count: C + 1, max: C },
    ],
    [
      "one entry too many",
      document({ entriesByDate: entries(IMPORT_COUNT_LIMITS.entries + 1) }),
      {
        kind: "count",
        what: "entries",
        count: IMPORT_COUNT_LIMITS.entries + 1,
        max: IMPORT_COUNT_LIMITS.entries,
      },
    ],
    [
      "one alert too many",
      document({ alerts: many(A + 1, (i) => alert(`a${i}`)) }),
      { kind: "count", what: "alerts", count: A + 1, max: A },
    ],
    [
      "every text at its longest",
      document({
        projects: [project("p", { name: text(300), description: text(5000) })],
        kpiDefinitions: [
          kpi("k", {
            name: text(300),
            unit: text(50),
            source: "http",
            command: text(20_000),
            httpUrl: text(8192),
            httpHeaders: { [text(256)]: text(8192) },
          }),
        ],
        connections: [connection("c", { parameters: { site: text(8192) } })],
        alerts: [alert("a", { kpiName: text(300) })],
      }),
      null,
    ],
    [
      "a project name one character too long",
      document({ projects: [project("p", { name: text(301) })] }),
      textLimit("project", "p", "name", 301, 300),
    ],
    [
      "a 5 MB KPI name",
      document({ kpiDefinitions: [kpi("k", { name: text(5_000_000) })] }),
      textLimit("kpi", "k", "name", 5_000_000, 300),
    ],
    [
      "a long unit",
      document({ kpiDefinitions: [kpi("k", { unit: text(51) })] }),
      textLimit("kpi", "k", "unit", 51, 50),
    ],
    [
      "a long header value",
      document({ kpiDefinitions: [kpi("k", { httpHeaders: { Authorization: text(8193) } })] }),
      textLimit("kpi", "k", "httpHeaders", 8193, 8192, "Authorization"),
    ],
    [
      "a field the format does not know, too long",
      document({ kpiDefinitions: [kpi("k", { note: text(1001) })] }),
      textLimit("kpi", "k", "note", 1001, 1000),
    ],
    [
      "a long list inside a KPI",
      document({ kpiDefinitions: [kpi("k", { tags: many(101, () => "t") })] }),
      { kind: "members", record: "kpi", id: "k", field: "tags", count: 101, max: 100 },
    ],
    [
      "too many connection parameters",
      document({
        connections: [
          connection("c", { parameters: Object.fromEntries(many(101, (i) => [`p${i}`, ""])) }),
        ],
      }),
      { kind: "members", record: "connection", id: "c", field: "parameters", count: 101, max: 100 },
    ],
    [
      "a KPI of too many fields",
      document({
        kpiDefinitions: [kpi("k", Object.fromEntries(many(100, (i) => [`f${i}`, 1])))],
      }),
      {
        kind: "members",
        record: "kpi",
        id: "k",
        count: 100 + Object.keys(orphanKpi).length,
        max: 100,
      },
    ],
    [
      "a long field name",
      document({ projects: [project("p", { [text(257)]: 1 } as Partial<Project>)] }),
      {
        kind: "fieldName",
        record: "project",
        id: "p",
        field: `${text(63)}…`,
        length: 257,
        max: 256,
      },
    ],
    [
      "a long header name",
      document({ kpiDefinitions: [kpi("k", { httpHeaders: { [text(257)]: "v" } })] }),
      {
        kind: "memberName",
        record: "kpi",
        id: "k",
        field: "httpHeaders",
        member: `${text(63)}…`,
        length: 257,
        max: 256,
      },
    ],
    [
      "a long description",
      document({ projects: [project("p", { description: text(5001) })] }),
      textLimit("project", "p", "description", 5001, 5000),
    ],
    [
      "an entry's long creation text",
      document({ entriesByDate: { "2025-01-01": [entry(text(1001))] } }),
      textLimit("entry", "k1", "createdAt", 1001, 1000),
    ],
    [
      "an alert's long id, cut in the message",
      document({ alerts: [alert(text(2000))] }),
      textLimit("alert", `${text(63)}…`, "id", 2000, 1000),
    ],
  ])("%s", (_, doc, expected) => {
    expect(refusal(checkImportLimits, doc)).toEqual(expected);
  });

  const MAX = MAX_IMPORT_BYTES;
  it.each<[string, () => string, ImportLimit | null]>([
    ["exactly the bound in bytes", () => text(MAX), null],
    ["one byte over", () => text(MAX + 1), { kind: "bytes", size: MAX + 1, max: MAX }],
    // Few characters, many bytes: the bound counts what the file takes on disk.
    ["two-byte characters up to the bound", () => "é".repeat(MAX / 2), null],
    [
      "three-byte characters over it",
      () => "€".repeat(Math.floor(MAX / 3) + 1),
      { kind: "bytes", size: (Math.floor(MAX / 3) + 1) * 3, max: MAX },
    ],
    [
      "four-byte characters (two code units each) over it",
      () => "😀".repeat(MAX / 4 + 1),
      { kind: "bytes", size: (MAX / 4 + 1) * 4, max: MAX },
    ],
  ])("the whole document: %s", (_, make, expected) => {
    expect(refusal(checkImportSize, make())).toEqual(expected);
  });

  it("refuse before anything is written, in the preview and in the import", async () => {
    const { host, page } = await freshPage(() => import("./import"), new FakeHost());
    const hostile = JSON.stringify({
      version: 1,
      projects: [project("p")],
      kpiDefinitions: [kpi("k"), kpi("big", { name: text(400) })],
      entriesByDate: { "2025-01-01": [entry()] },
    });
    const message = `The name of kpi "big" has 400 characters; at most 300 are allowed`;
    await expect(page.previewImport(hostile)).rejects.toThrow(message);
    await expect(page.applyImport(hostile)).rejects.toThrow(message);
    const changes = host.calls.filter((c) =>
      [
        "write_text_file",
        "write_text_files",
        "replace_text_file_if",
        "rename",
        "mkdir",
        "remove",
      ].some((op) => c.cmd === `plugin:fs|${op}`),
    );
    expect(changes).toEqual([]);
  });
});
