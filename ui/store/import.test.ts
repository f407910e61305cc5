import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import {
  alerts as storedAlerts,
  connections as storedConnections,
  legacyKpi,
  orphanKpi,
  projects as storedProjects,
  revenue,
  SECRET,
  seedWorkspace,
} from "../testing/export-workspace";
import type { ImportPreview } from "./import";
import type { LeftOutRecord } from "./import-left-out";
import type { Alert, Connection, Entry, KpiDefinition, Project } from "./types";

const load = async () => ({
  importer: await import("./import"),
  document: await import("./import-document"),
  limits: await import("./import-limits"),
  exporter: await import("./export"),
  connections: await import("./connection-store"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let errors: unknown[][];
let events: string[];
const record = (event: Event) => events.push(event.type);

const PROJECTS = "zelvanor/projects.json";
const KPIS = "zelvanor/kpi-definitions.json";
const ALERTS = "zelvanor/alerts.json";
const CONNECTIONS = "zelvanor/connections.json";
const ENTRIES = "zelvanor/entries";
const storedKpis = [revenue, { ...legacyKpi, source: "manual", period: "year" }, orphanKpi];

const project = (id: string, extra: Partial<Project> = {}): Project => ({
  id,
  name: `Project ${id}`,
  description: "",
  status: "active",
  createdAt: "2025-04-01T00:00:00.000Z",
  ...extra,
});

const kpi = (id: string, extra: Partial<KpiDefinition> = {}): KpiDefinition => ({
  ...orphanKpi,
  id,
  projectId: null,
  name: `KPI ${id}`,
  ...extra,
});

const entry = (kpiId: string, value: number, createdAt: string): Entry => ({
  kpiId,
  value,
  createdAt,
});

const alert = (id: string, timestamp: string): Alert => ({
  ...storedAlerts[0],
  id,
  timestamp,
});

const connection = (id: string, extra: Partial<Connection> = {}): Connection => ({
  id,
  name: `Conn ${id}`,
  // The stored c1's connector: replacing it keeps its secret.
  connectorId: "stripe",
  createdAt: "2025-04-01T00:00:00.000Z",
  parameters: { site: "example.com" },
  credentialRef: `connection.${id}`,
  ...extra,
});

/** An export document's text: empty lists unless given. */
function doc(parts: Record<string, unknown> = {}): string {
  return JSON.stringify({
    exportedAt: "2025-04-02T08:00:00.000Z",
    version: 1,
    projects: [],
    kpiDefinitions: [],
    entriesByDate: {},
    alerts: [],
    fetchLog: [],
    connections: [],
    ...parts,
  });
}

/** A line of what is left out; `field` for the reason "field". */
const out = (
  kind: LeftOutRecord["kind"],
  id: string,
  reason: LeftOutRecord["reason"] | { field: string },
  extra: Partial<LeftOutRecord> = {},
): LeftOutRecord => ({
  kind,
  id,
  count: 1,
  ...(typeof reason === "string" ? { reason } : { reason: "field", field: reason.field }),
  ...extra,
});
const listed = (...records: LeftOutRecord[]) => ({ records, notListed: 0 });

/** A list as the reader gives it back: records from before sources and periods gain them. */
const asRead = (list: unknown) =>
  (list as KpiDefinition[]).map((k) => ({
    ...k,
    source: k.source ?? "manual",
    period: k.period ?? "year",
  }));
const ids = (list: unknown) => (list as { id: string }[]).map((item) => item.id);
const entryNames = () => host.list(ENTRIES);
const changesToFiles = () =>
  host.calls.filter((c) =>
    ["write_text_file", "replace_text_file_if", "rename", "mkdir", "remove"].some(
      (op) => c.cmd === `plugin:fs|${op}`,
    ),
  );

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  seedWorkspace(host);
  errors = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));
  events = [];
  window.addEventListener("kpi-data-changed", record);
  window.addEventListener("zelvanor:connections-changed", record);
});

afterEach(() => {
  window.removeEventListener("kpi-data-changed", record);
  window.removeEventListener("zelvanor:connections-changed", record);
  vi.restoreAllMocks();
});

describe("documents that are no export", () => {
  const jsonMessage = (() => {
    try {
      JSON.parse("{not json");
    } catch (error) {
      return (error as Error).message;
    }
  })();
  const NOT_OBJECT = "Not a Zelvanor export (expected an object)";
  const MISSING = "Not a Zelvanor export (missing projects / kpiDefinitions / entriesByDate)";

  it.each([
    ["text that is not JSON", "{not json", jsonMessage],
    ["an array", "[]", NOT_OBJECT],
    ["null", "null", NOT_OBJECT],
    ["an object without entriesByDate", '{"projects": [], "kpiDefinitions": []}', MISSING],
    ["projects that are no list", doc({ projects: {} }), MISSING],
    ["entriesByDate that is a list", doc({ entriesByDate: [] }), MISSING],
    [
      "another version",
      doc({ version: 2 }),
      "Unsupported export version 2 (this version reads version 1)",
    ],
    [
      "a version that is no number",
      doc({ version: "1" }),
      'Unsupported export version "1" (this version reads version 1)',
    ],
  ])("%s fails preview and import alike, touching nothing", async (_, text, message) => {
    for (const run of [page.importer.previewImport, page.importer.applyImport]) {
      const failure = await run(text).catch((error: unknown) => error);
      expect(failure).toBeInstanceOf(page.document.ImportError);
      expect(failure).toMatchObject({ name: "ImportError", message });
    }
    expect(host.calls).toEqual([]);
  });
});

describe("a document over the byte bound", () => {
  it("is refused before it is parsed, in preview and import alike, touching nothing", async () => {
    const { MAX_IMPORT_BYTES, ImportLimitError } = page.limits;
    const parse = vi.spyOn(JSON, "parse");
    // Valid JSON, so only the size can refuse it.
    const text = `${doc().slice(0, -1)}, "padding": "${"x".repeat(MAX_IMPORT_BYTES)}"}`;
    for (const run of [page.importer.previewImport, page.importer.applyImport]) {
      const failure = await run(text).catch((error: unknown) => error);
      expect(failure).toBeInstanceOf(ImportLimitError);
      expect((failure as InstanceType<typeof ImportLimitError>).limit).toEqual({
        kind: "bytes",
        size: text.length,
        max: MAX_IMPORT_BYTES,
      });
    }
    expect(parse.mock.calls.filter(([parsed]) => parsed === text)).toEqual([]);
    expect(host.calls).toEqual([]);
  });
});

describe("imported ids", () => {
  it.each([
    ["a plain id", "k9", true],
    ["64 characters", "x".repeat(64), true],
    ["65 characters", "x".repeat(65), false],
    ["an empty id", "", false],
    ["blanks only", "  ", false],
    ["a trailing blank", "c1 ", false],
    ["a leading blank", " c1", false],
    ["a tab inside", "c\t1", false],
    ["a line break", "c1\n", false],
    ["a NUL character", "c\u00001", false],
    ["a C1 control character", "c\u00851", false],
    ["a trailing NEL (U+0085)", "c1\u0085", false],
    ["a trailing line separator (U+2028)", "c1\u2028", false],
    ["a zero-width space (U+200B)", "c1\u200b", false],
    ["a no-break space (U+00A0)", "c1\u00a0", false],
    ["a byte-order mark (U+FEFF)", "\ufeffc1", false],
    ["a vertical tab", "c1\u000b", false],
    ["a blank inside", "c 1", false],
    ["a look-alike letter", "c\u04301", true],
    ["a number", 7, false],
  ])("%s as the id of a project, KPI, connection and entry", async (_, id, valid) => {
    const preview = await page.importer.previewImport(
      doc({
        projects: [{ ...project("p"), id }],
        kpiDefinitions: [{ ...kpi("k"), id }],
        connections: [{ ...connection("c"), id }],
        entriesByDate: {
          "2025-04-01": [{ ...entry("k", 1, "2025-04-01T09:00:00.000Z"), kpiId: id }],
        },
      }),
    );
    const added = valid ? 1 : 0;
    expect(preview).toMatchObject({
      newProjects: added,
      newKPIs: added,
      newConnections: added,
      newEntries: added,
      invalidItems: valid ? 0 : 4,
    });
  });

  it("never reaches the secret of a stored connection through an id that differs in blanks", async () => {
    const result = await page.importer.applyImport(doc({ connections: [connection("c1 ")] }));

    expect(result).toMatchObject({ importedConnections: 0, connectionsNeedingCredentials: [] });
    expect(host.readJson(CONNECTIONS)).toEqual(storedConnections);
    expect(host.callsOf("keychain_get")).toEqual([]);
    await page.connections.deleteConnection("c1 ");
    expect(host.keychain.get("connection.c1")).toBe(SECRET);
  });

  it("drops records nested deeper than the format", async () => {
    const preview = await page.importer.previewImport(
      doc({
        projects: [{ ...project("p"), extra: { nested: true } }],
        kpiDefinitions: [
          kpi("k", { httpHeaders: { a: "b" } }),
          { ...kpi("deep"), httpHeaders: { a: { b: "c" } } },
        ],
        connections: [{ ...connection("c"), parameters: { site: ["x"] } }],
        entriesByDate: { "2025-04-01": [{ ...entry("k", 1, "t"), note: [] }] },
        alerts: [{ ...alert("a9", "t"), context: {} }],
      }),
    );
    expect(preview).toMatchObject({ newKPIs: 1, invalidItems: 5 });
  });
});

describe("previewImport", () => {
  const none: ImportPreview = {
    newProjects: 0,
    newKPIs: 0,
    newEntries: 0,
    newAlerts: 0,
    newConnections: 0,
    conflictProjects: 0,
    conflictKPIs: 0,
    conflictConnections: 0,
    duplicateEntries: 0,
    invalidItems: 0,
    exportedAt: "2025-04-02T08:00:00.000Z",
    kpiConflicts: [],
    connectionConflicts: [],
    leftOut: { records: [], notListed: 0 },
  };

  it.each<[string, Record<string, unknown>, Partial<ImportPreview>]>([
    [
      "something new and something known of each kind",
      {
        projects: [project("p2"), storedProjects[0]],
        kpiDefinitions: [kpi("k9"), kpi("k3", { name: "Signups (theirs)" })],
        entriesByDate: {
          "2025-03-01": [
            entry("k1", 99, "2025-03-01T09:00:00.000Z"), // stored, another value
            entry("k1", 7, "2025-03-01T12:00:00.000Z"),
          ],
          "2025-04-01": [entry("k9", 1, "2025-04-01T09:00:00.000Z")],
        },
        alerts: [alert("a2", "2025-04-01T00:00:00.000Z"), storedAlerts[0]],
        connections: [connection("c9"), connection("c1", { name: "Theirs" })],
      },
      {
        newProjects: 1,
        conflictProjects: 1,
        newKPIs: 1,
        conflictKPIs: 1,
        kpiConflicts: [
          { id: "k3", local: orphanKpi, incoming: kpi("k3", { name: "Signups (theirs)" }) },
        ],
        newEntries: 2,
        duplicateEntries: 1,
        newAlerts: 1,
        newConnections: 1,
        conflictConnections: 1,
        connectionConflicts: [
          { id: "c1", local: storedConnections[0], incoming: connection("c1", { name: "Theirs" }) },
        ],
      },
    ],
    [
      "a document without a version number",
      { version: undefined, exportedAt: 12, projects: [project("p2")] },
      { newProjects: 1, exportedAt: undefined },
    ],
    [
      "invalid records, counted and dropped",
      {
        projects: [project("p2", { status: "paused" as Project["status"] }), project("p3")],
        kpiDefinitions: [kpi("k8", { target: 0 }), { ...kpi("k7"), source: undefined }, kpi("k9")],
        entriesByDate: {
          "2025-4-1": [entry("k9", 1, "a"), entry("k9", 2, "b"), entry("k9", 3, "c")],
          "2025-04-02": "not a list",
          "2025-04-03": [{ kpiId: "k9", value: "5", createdAt: "x" }, entry("k9", 4, "d")],
          "2025-04-04": [entry("", 1, "e")],
          "2025-02-30": [entry("k9", 5, "f")],
        },
        alerts: [
          { ...alert("a2", "t"), newStatus: "fine" },
          { ...alert("a3", "t"), dismissed: 0 },
        ],
        connections: [{ ...connection("c9"), parameters: null }, connection("c8")],
      },
      // 1 project, 2 KPIs, 3 day groups, 2 entries, 2 alerts, 1 connection.
      {
        newProjects: 1,
        newKPIs: 1,
        newEntries: 1,
        newConnections: 1,
        invalidItems: 11,
        leftOut: listed(
          out("project", "p2", { field: "status" }, { name: "Project p2" }),
          out("kpi", "k8", { field: "target" }, { name: "KPI k8" }),
          out("kpi", "k7", { field: "source" }, { name: "KPI k7" }),
          out("day", "2025-4-1", "notDay", { count: 3 }),
          out("day", "2025-04-02", "notList", { count: 0 }),
          out("entries", "k9", { field: "value" }, { name: "KPI k9" }),
          out("entries", "", { field: "kpiId" }),
          out("day", "2025-02-30", "notDay"),
          out("alert", "a2", { field: "newStatus" }, { name: "Revenue, net" }),
          out("alert", "a3", { field: "dismissed" }, { name: "Revenue, net" }),
          out("connection", "c9", { field: "parameters" }, { name: "Conn c9" }),
        ),
      },
    ],
    [
      "ids repeated inside the document",
      {
        projects: [project("p2"), project("p2", { name: "again" })],
        kpiDefinitions: [kpi("k9"), kpi("k9")],
        entriesByDate: {
          "2025-04-01": [
            entry("k9", 1, "2025-04-01T09:00:00.000Z"),
            entry("k9", 2, "2025-04-01T09:00:00.000Z"),
          ],
        },
        alerts: [alert("a2", "t"), alert("a2", "t")],
        connections: [connection("c9"), connection("c9")],
      },
      {
        newProjects: 1,
        newKPIs: 1,
        // Values recorded in one millisecond share a key and are both kept.
        newEntries: 2,
        newAlerts: 1,
        newConnections: 1,
        invalidItems: 4,
        leftOut: listed(
          out("project", "p2", "repeatedId", { name: "again" }),
          out("kpi", "k9", "repeatedId", { name: "KPI k9" }),
          out("alert", "a2", "repeatedId", { name: "Revenue, net" }),
          out("connection", "c9", "repeatedId", { name: "Conn c9" }),
        ),
      },
    ],
    [
      "a document without alerts and connections",
      { alerts: undefined, connections: { c9: connection("c9") } },
      {},
    ],
  ])("counts %s", async (_, parts, expected) => {
    const preview = await page.importer.previewImport(doc(parts));
    expect(preview).toEqual({ ...none, ...expected });
    expect(Object.keys(preview)).toEqual(Object.keys(none));
    expect(changesToFiles()).toEqual([]);
  });

  it("shows incoming KPIs without approval and connections with their own secret's name", async () => {
    const preview = await page.importer.previewImport(
      doc({
        kpiDefinitions: [revenue],
        connections: [
          connection("c1", { credentialRef: "connection.other", lastValidatedAt: "x" }),
        ],
      }),
    );
    expect(preview.kpiConflicts[0].incoming).not.toHaveProperty("commandApprovedHash");
    expect(preview.kpiConflicts[0].incoming.commandApprovedAt).toBe(revenue.commandApprovedAt);
    expect(preview.connectionConflicts[0].incoming).toEqual(connection("c1"));
  });
});

describe("applyImport", () => {
  const incoming = {
    projects: [project("p2"), { ...storedProjects[0], name: "Renamed" }],
    kpiDefinitions: [kpi("k3", { name: "Signups (theirs)" }), kpi("k9"), revenue],
    entriesByDate: {
      "2025-03-01": [
        entry("k1", 99, "2025-03-01T09:00:00.000Z"),
        { ...entry("k1", 7, "2025-03-01T12:00:00.000Z"), note: "dropped key" },
      ],
      "2025-04-01": [entry("gone", 1, "2025-04-01T09:00:00.000Z")],
    },
    alerts: [alert("a2", "2025-04-01T00:00:00.000Z")],
    connections: [connection("c1", { name: "Theirs" }), connection("c9")],
  };

  it("adds new records, replaces the chosen conflicts in place and keeps the rest", async () => {
    const result = await page.importer.applyImport(doc(incoming), {
      resolutions: { k3: "replace", k1: "keep", c1: "replace" },
    });

    expect(result).toEqual({
      importedProjects: 1,
      importedKPIs: 1,
      replacedKPIs: 1,
      importedConnections: 1,
      replacedConnections: 1,
      importedEntries: 2,
      importedAlerts: 1,
      connectionsNeedingCredentials: [connection("c9")],
      leftOut: listed(),
    });
    expect(host.readJson(PROJECTS)).toEqual([...storedProjects, project("p2")]);
    expect(host.readJson(KPIS)).toEqual([
      storedKpis[0],
      storedKpis[1],
      kpi("k3", { name: "Signups (theirs)" }),
      kpi("k9"),
    ]);
    expect(host.readJson(CONNECTIONS)).toEqual([
      connection("c1", { name: "Theirs" }),
      connection("c9"),
    ]);
    expect(ids(host.readJson(ALERTS))).toEqual(["a2", "a1"]);

    const written = entryNames().filter((name) =>
      /^2025-03-01_k1_\d+_\d+-[0-9a-z]+\.json$|^2025-04-01_/.test(name),
    );
    const contents = written.map((name) => host.readJson(`${ENTRIES}/${name}`));
    expect(contents).toEqual(
      expect.arrayContaining([
        entry("k1", 7, "2025-03-01T12:00:00.000Z"),
        entry("gone", 1, "2025-04-01T09:00:00.000Z"),
      ]),
    );
    expect(contents.filter((c) => (c as Entry).value === 99)).toEqual([]);
    expect(events.filter((e) => e === "kpi-data-changed")).toHaveLength(1);
    expect(host.keychain.get("connection.c1")).toBe(SECRET);
  });

  it("never lets a document choose which stored secret a connection uses", async () => {
    const result = await page.importer.applyImport(
      doc({
        connections: [
          connection("c9", { credentialRef: "connection.c1" }),
          connection("c1", { credentialRef: "connection.c9" }),
        ],
      }),
      { resolutions: { c1: "replace" } },
    );

    expect(host.readJson(CONNECTIONS)).toEqual([connection("c1"), connection("c9")]);
    // The newcomer has no secret of its own; it did not borrow c1's.
    expect(result.connectionsNeedingCredentials).toEqual([connection("c9")]);
    expect(host.callsOf("keychain_get").map((args) => args.account)).toEqual([
      "connection.c9",
      "connection.c1",
    ]);
    expect(host.callsOf("keychain_set")).toEqual([]);
    expect(host.callsOf("keychain_delete")).toEqual([]);
  });

  it("keeps the first of records that repeat an id, and every entry of one millisecond", async () => {
    await page.importer.applyImport(
      doc({
        projects: [project("p2"), project("p2", { name: "again" })],
        kpiDefinitions: [kpi("k9"), kpi("k9", { name: "again" })],
        entriesByDate: {
          "2025-04-01": [
            entry("k9", 1, "2025-04-01T09:00:00.000Z"),
            entry("k9", 2, "2025-04-01T09:00:00.000Z"),
          ],
        },
        connections: [connection("c9"), connection("c9", { name: "again" })],
      }),
    );
    expect(ids(host.readJson(PROJECTS))).toEqual(["p1", "p2"]);
    expect(host.readJson(KPIS)).toEqual([...storedKpis, kpi("k9")]);
    expect(ids(host.readJson(CONNECTIONS))).toEqual(["c1", "c9"]);
    expect(entryNames().filter((name) => name.startsWith("2025-04-01_"))).toHaveLength(2);
  });

  it.each([
    { connectorId: "stripe", keeps: true },
    { connectorId: "plausible", keeps: false },
  ])("replacing c1 with one of $connectorId keeps its secret: $keeps", async (t) => {
    const moved = connection("c1", { connectorId: t.connectorId });
    const result = await page.importer.applyImport(doc({ connections: [moved] }), {
      resolutions: { c1: "replace" },
    });
    expect(host.readJson(CONNECTIONS)).toEqual([moved]);
    expect(host.keychain.has("connection.c1")).toBe(t.keeps);
    expect(result.connectionsNeedingCredentials).toEqual(t.keeps ? [] : [moved]);
    if (!t.keeps) {
      // Gone before the list names the other connector.
      const order = host.calls.map((call) => call.cmd);
      const firstWrite = order.findIndex((cmd) =>
        ["plugin:fs|write_text_file", "plugin:fs|replace_text_file_if"].includes(cmd),
      );
      expect(firstWrite).toBeGreaterThan(-1);
      expect(order.indexOf("keychain_delete")).toBeLessThan(firstWrite);
    }
  });

  it("lists a connection whose secret cannot be read for re-entry", async () => {
    host.fail("keychain_get", "connection.c1");
    const result = await page.importer.applyImport(doc({ connections: [connection("c1")] }), {
      resolutions: { c1: "replace" },
    });
    expect(result.connectionsNeedingCredentials).toEqual([connection("c1")]);
  });

  it("writes nothing and sends nothing for the workspace's own export, conflicts kept", async () => {
    const own = await page.exporter.buildJsonExport();
    const preview = await page.importer.previewImport(own);
    // As an editor may save it again.
    expect(await page.importer.previewImport(`\uFEFF${own}`)).toEqual(preview);
    expect(preview).toMatchObject({
      newProjects: 0,
      newKPIs: 0,
      newEntries: 0,
      newAlerts: 0,
      newConnections: 0,
      conflictProjects: 1,
      conflictKPIs: 3,
      conflictConnections: 1,
      duplicateEntries: 5,
    });

    host.calls.length = 0;
    const result = await page.importer.applyImport(own);
    expect(result).toMatchObject({ importedKPIs: 0, importedEntries: 0, importedAlerts: 0 });
    expect(changesToFiles()).toEqual([]);
    expect(host.calls.filter((c) => c.cmd.startsWith("keychain_"))).toEqual([]);
    await settle();
    expect(events).toEqual([]);
  });

  describe("when a write of projects, KPIs or connections fails", () => {
    it.each([
      ["projects", /projects\.json$/],
      ["KPI definitions", /kpi-definitions\.json$/],
      ["connections", /connections\.json$/],
    ])("restores all three lists after the %s write", async (_, target) => {
      host.fail("write_text_file", target, { error: "disk full", times: 1 });
      const failure = await page.importer.applyImport(doc(incoming)).catch((e: unknown) => e);

      expect(failure).toBeInstanceOf(page.document.ImportError);
      expect(failure).toMatchObject({ message: "disk full" });
      expect(host.readJson(PROJECTS)).toEqual(storedProjects);
      expect(asRead(host.readJson(KPIS))).toEqual(storedKpis);
      expect(host.readJson(CONNECTIONS)).toEqual(storedConnections);
      // Alerts and entries never ran.
      expect(host.readJson(ALERTS)).toEqual(storedAlerts);
      expect(entryNames()).toHaveLength(5);
      expect(events).not.toContain("kpi-data-changed");
    });

    it("also restores a list whose earlier write went through", async () => {
      host.fail("write_text_file", /kpi-definitions\.json$/, { times: 1 });
      await expect(page.importer.applyImport(doc(incoming))).rejects.toThrow(/Input\/output/);
      const projectWrites = host
        .callsOf("plugin:fs|replace_text_file_if")
        .filter((a) => String(a.path).endsWith("projects.json"));
      expect(projectWrites).toHaveLength(2);
      expect(host.readJson(PROJECTS)).toEqual(storedProjects);
    });
  });

  it("does not lose a connection saved while the merge runs", async () => {
    const gate = host.hold("write_text_file", (path) => path.endsWith("/projects.json"));
    const importing = page.importer.applyImport(doc(incoming));
    await gate.reached;
    const saving = page.connections.createConnection({
      name: "Saved meanwhile",
      connectorId: "stripe",
      parameters: {},
      credentials: { type: "bearer-token", token: "t" },
    });
    await settle();
    gate.release();
    const [, saved] = await Promise.all([importing, saving]);

    expect(ids(host.readJson(CONNECTIONS))).toEqual(["c1", "c9", saved.id]);
  });

  it("merges alerts newest first, incoming before stored on ties, and keeps 100", async () => {
    const tie = "2025-02-01T00:00:00.000Z";
    const stored = Array.from({ length: 99 }, (_, i) => alert(`s${i}`, tie));
    host.writeJson(ALERTS, stored);

    const result = await page.importer.applyImport(
      doc({
        alerts: [
          alert("old", "2025-01-01T00:00:00.000Z"),
          alert("tie", tie),
          alert("new", "2025-03-01T00:00:00.000Z"),
          stored[0],
        ],
      }),
    );

    expect(result.importedAlerts).toBe(3);
    expect(ids(host.readJson(ALERTS))).toEqual(["new", "tie", ...ids(stored.slice(0, 98))]);
  });

  it.each([
    ["the alerts write", /alerts\.json$/, "disk full", 5, "[import] alerts write failed"],
    [
      "an entry write",
      /entries\/2025-04-01_/,
      "disk full (1 of 2 values were imported)",
      6,
      "[import] entries write failed partway",
    ],
  ])(
    "fails the import with the failure of %s, keeping what was written",
    async (_, target, message, entryFiles, line) => {
      host.fail("write_text_file", target, { error: "disk full" });
      const failure = await page.importer.applyImport(doc(incoming)).catch((e: unknown) => e);

      expect(failure).toBeInstanceOf(page.document.ImportError);
      expect(failure).toMatchObject({ message });
      expect(errors.map(([first]) => first)).toEqual([line]);
      expect(ids(host.readJson(PROJECTS))).toEqual(["p1", "p2"]);
      expect(entryNames()).toHaveLength(entryFiles);
      expect(events.filter((e) => e === "kpi-data-changed")).toHaveLength(1);
    },
  );

  it("writes the entries in one batched call", async () => {
    await page.importer.applyImport(doc(incoming));
    expect(host.callsOf("plugin:fs|write_text_files")).toHaveLength(1);
    expect(
      host.callsOf("plugin:fs|write_text_file").filter((a) => String(a.path).includes("entries")),
    ).toEqual([]);
  });
});

describe("what an import leaves out", () => {
  // A KPI the application cannot rate (its target must be above 0, as the editor asks), with
  // a value on each of 61 days, beside one it takes.
  const days = Array.from({ length: 61 }, (_, i) => {
    const day = new Date(Date.UTC(2025, 0, 1 + i)).toISOString().slice(0, 10);
    return [
      day,
      [entry("bugs", i, `${day}T09:00:00.000Z`), entry("k9", i, `${day}T10:00:00.000Z`)],
    ];
  });
  const incoming = {
    kpiDefinitions: [kpi("bugs", { name: "Open bugs", target: 0, direction: "down" }), kpi("k9")],
    entriesByDate: Object.fromEntries(days),
  };
  const bugsLeftOut = listed(
    out("kpi", "bugs", { field: "target" }, { name: "Open bugs" }),
    out("entries", "bugs", "kpiLeftOut", { name: "Open bugs", count: 61 }),
  );

  it("names a left-out KPI and its values, grouped, in the preview and the result, and writes none of them", async () => {
    const preview = await page.importer.previewImport(doc(incoming));
    expect(preview).toMatchObject({ newKPIs: 1, newEntries: 61, leftOut: bugsLeftOut });

    const result = await page.importer.applyImport(doc(incoming));
    expect(result).toMatchObject({ importedKPIs: 1, importedEntries: 61, leftOut: bugsLeftOut });
    expect(ids(host.readJson(KPIS))).toEqual([...ids(storedKpis), "k9"]);
    const written = entryNames().map((name) => host.readJson(`${ENTRIES}/${name}`) as Entry);
    expect(written.filter((e) => e.kpiId === "bugs")).toEqual([]);
    expect(written.filter((e) => e.kpiId === "k9")).toHaveLength(61);
  });

  it("keeps the values of a KPI whose left-out record repeats the id of one it takes", async () => {
    const preview = await page.importer.previewImport(
      doc({ ...incoming, kpiDefinitions: [kpi("bugs"), ...incoming.kpiDefinitions] }),
    );
    expect(preview).toMatchObject({ newKPIs: 2, newEntries: 122 });
    expect(preview.leftOut).toEqual(
      listed(out("kpi", "bugs", { field: "target" }, { name: "Open bugs" })),
    );
  });

  it("lists at most 100 lines of a hostile file, counting the rest", async () => {
    const preview = await page.importer.previewImport(
      doc({
        projects: Array.from({ length: 150 }, (_, i) => ({ id: `p${i}` })),
        entriesByDate: {
          "2025-04-01": Array.from({ length: 5000 }, (_, i) => entry(`gone${i % 60}`, NaN, "t")),
        },
      }),
    );
    expect(preview.leftOut.records).toHaveLength(100);
    expect(preview.leftOut.records.every((r) => r.kind === "project")).toBe(true);
    // 50 projects and 60 groups of entries, one line each.
    expect(preview.leftOut.notListed).toBe(110);
    expect(preview.invalidItems).toBe(5150);
  });
});

describe("other writers during an import", () => {
  const outsider = {
    project: project("p-out"),
    kpi: kpi("k-out"),
    connection: connection("c-out"),
    alert: alert("a-out", "2025-03-15T00:00:00.000Z"),
  };
  const incoming = {
    projects: [project("p2"), project("p3")],
    kpiDefinitions: [kpi("k3", { name: "Signups (theirs)" }), kpi("k9")],
    connections: [connection("c9")],
    alerts: [alert("a2", "2025-04-01T00:00:00.000Z")],
  };
  const appended = (path: string, record: unknown) =>
    host.writeJson(path, [...(host.readJson(path) as unknown[]), record]);

  it("keeps every record another program adds between the import's read and write", async () => {
    const lists: [string, unknown][] = [
      [PROJECTS, outsider.project],
      [KPIS, outsider.kpi],
      [CONNECTIONS, outsider.connection],
      [ALERTS, outsider.alert],
    ];
    const gates = lists.map(([path]) => host.hold("replace_text_file_if", path));
    const importing = page.importer.applyImport(doc(incoming), { resolutions: { k3: "replace" } });
    for (const [index, [path, record]] of lists.entries()) {
      await gates[index].reached;
      appended(path, record);
      gates[index].release();
    }
    const result = await importing;

    expect(result).toMatchObject({ importedProjects: 2, importedKPIs: 1, replacedKPIs: 1 });
    expect(ids(host.readJson(PROJECTS))).toEqual(["p1", "p-out", "p2", "p3"]);
    expect(host.readJson(KPIS)).toEqual([
      ...asRead(storedKpis.slice(0, 2)),
      kpi("k3", { name: "Signups (theirs)" }),
      outsider.kpi,
      kpi("k9"),
    ]);
    expect(ids(host.readJson(CONNECTIONS))).toEqual(["c1", "c-out", "c9"]);
    expect(ids(host.readJson(ALERTS))).toEqual(["a2", "a-out", "a1"]);
  });

  it("when it fails, takes out only its own records and puts back only what it replaced", async () => {
    const kpiWrite = host.hold("replace_text_file_if", KPIS);
    host.fail("write_text_file", /connections\.json$/, { error: "disk full", times: 1 });
    const importing = page.importer
      .applyImport(doc(incoming), { resolutions: { k3: "replace" } })
      .catch((error: unknown) => error);
    await kpiWrite.reached;
    // Another program, after the projects landed: a project of its own, and an edit of one
    // the import brought in, which makes it theirs too; then a KPI of its own.
    host.writeJson(PROJECTS, [
      ...(host.readJson(PROJECTS) as Project[]).map((p) =>
        p.id === "p3" ? { ...p, name: "Edited elsewhere" } : p,
      ),
      outsider.project,
    ]);
    appended(KPIS, outsider.kpi);
    kpiWrite.release();

    expect(await importing).toMatchObject({ name: "ImportError", message: "disk full" });
    expect(host.readJson(PROJECTS)).toEqual([
      storedProjects[0],
      project("p3", { name: "Edited elsewhere" }),
      outsider.project,
    ]);
    expect(asRead(host.readJson(KPIS))).toEqual([...storedKpis, outsider.kpi]);
    expect(host.readJson(CONNECTIONS)).toEqual(storedConnections);
    expect(host.readJson(ALERTS)).toEqual(storedAlerts);
  });
});
