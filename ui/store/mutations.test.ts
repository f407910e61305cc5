import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { rejectionOf, runUntilSettled } from "../testing/fake-time";
import { freshPage } from "../testing/fresh-page";
import { alert as alertRecord, kpi, project, writeValue } from "../testing/workspace-fixtures";
import type { KpiPatch } from "./kpi-patch";
import type { Alert, Entry, KpiDefinition, Project } from "./types";

const ENTRIES = "zelvanor/entries";
const KPIS = "zelvanor/kpi-definitions.json";
const PROJECTS = "zelvanor/projects.json";
const ALERTS = "zelvanor/alerts.json";
const NOW = new Date(2026, 5, 16, 10); // 16 June, a 30-day month
const NOW_ISO = NOW.toISOString();

let host: FakeHost;
let m: typeof import("./mutations");
let changes: number;
const countChange = () => (changes += 1);

const alert = (id: string, dismissed = false) =>
  alertRecord(id, { kpiName: "k", timestamp: "2026-06-01T00:00:00.000Z", dismissed });

const value = (day: string, kpiId: string, amount: number, time?: string) =>
  writeValue(host, day, kpiId, amount, time);

const stored = <T>(path: string) => host.readJson(path) as T;
const writes = () =>
  host.callsOf("plugin:fs|write_text_file").length +
  host.callsOf("plugin:fs|replace_text_file_if").length;
const entryFiles = () => host.list(ENTRIES).map((name) => stored<Entry>(`${ENTRIES}/${name}`));

beforeEach(async () => {
  ({ host, page: m } = await freshPage(() => import("./mutations")));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.mkdirs(ENTRIES);
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  changes = 0;
  window.addEventListener("kpi-data-changed", countChange);
});

afterEach(() => {
  window.removeEventListener("kpi-data-changed", countChange);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("recordEntry", () => {
  // Monthly cumulative, target 300: ideal 140 on the 15th and 150 today, the 16th.
  const monthly = kpi("k", {
    name: "Signups",
    period: "month",
    metricKind: "cumulative",
    target: 300,
  });

  it.each([
    [140, "at-risk"],
    [100, "off-track"],
  ])("after 140 on the 15th (on-track), %d today raises an %s alert", async (amount, status) => {
    host.writeJson(KPIS, [monthly]);
    value("2026-06-15", "k", 140);
    await m.recordEntry("k", "2026-06-16", amount);

    const [raised] = stored<Alert[]>(ALERTS);
    expect(raised).toEqual({
      id: expect.stringMatching(/^[A-Za-z0-9_-]{10}$/),
      kpiId: "k",
      kpiName: "Signups",
      previousStatus: "on-track",
      newStatus: status,
      value: amount,
      timestamp: NOW_ISO,
      dismissed: false,
    });
    expect(entryFiles()).toContainEqual({ kpiId: "k", value: amount, createdAt: NOW_ISO });
    expect(changes).toBe(1);
  });

  it.each([
    ["off-track to at-risk", 50, 95, "at-risk"],
    ["at-risk to off-track", 95, 50, "off-track"],
    ["at-risk to on-track", 95, 100, null],
    ["on-track to on-track", 100, 120, null],
    ["at-risk to at-risk", 95, 92, null],
  ])("%s: alert %s", async (_, before, after, raised) => {
    host.writeJson(KPIS, [kpi("k")]);
    value("2026-06-10", "k", before);
    await m.recordEntry("k", "2026-06-16", after);
    const alerts = host.has(ALERTS) ? stored<Alert[]>(ALERTS) : [];
    expect(alerts.map((a) => a.newStatus)).toEqual(raised ? [raised] : []);
  });

  it("raises no alert for a KPI's first value", async () => {
    host.writeJson(KPIS, [kpi("k")]);
    await m.recordEntry("k", "2026-06-16", 1);
    expect(host.has(ALERTS)).toBe(false);
    expect(entryFiles()).toEqual([{ kpiId: "k", value: 1, createdAt: NOW_ISO }]);
    expect(changes).toBe(1);
  });

  it("compares a past date's value with that date's latest value, rated at that date", async () => {
    host.writeJson(KPIS, [kpi("k")]);
    value("2026-06-09", "k", 100);
    value("2026-06-10", "k", 120, "08:00");
    value("2026-06-10", "k", 95, "09:00");
    await m.recordEntry("k", "2026-06-10", 50);
    expect(stored<Alert[]>(ALERTS)[0]).toMatchObject({
      previousStatus: "at-risk",
      newStatus: "off-track",
    });
  });

  it("rates a past date in today's window", async () => {
    // 31 May lies before June's window: its ideal is 0, so the earlier 0 was on-track.
    host.writeJson(KPIS, [monthly]);
    value("2026-05-30", "k", 0);
    await m.recordEntry("k", "2026-05-31", -1);
    expect(stored<Alert[]>(ALERTS)[0]).toMatchObject({
      previousStatus: "on-track",
      newStatus: "off-track",
    });
  });

  it("refuses a value for a KPI that no longer exists, and an edit of a value that is gone", async () => {
    await expect(m.recordEntry("ghost", "2026-06-16", 3)).rejects.toMatchObject({
      name: "MissingRecordError",
      kind: "kpi",
    });
    host.writeJson(KPIS, [kpi("k")]);
    await expect(m.recordEntry("k", "2026-06-16", 3, { editing: true })).rejects.toMatchObject({
      kind: "entry",
    });
    expect(entryFiles()).toEqual([]);
    expect(changes).toBe(0);
  });

  it("stores the values of one KPI in call order, so the later call wins", async () => {
    host.writeJson(KPIS, [kpi("k")]);
    vi.useRealTimers();
    // The first call's listing is held while the second runs; unserialised, the second would
    // be written first and the first, stamped later, would win.
    const gate = host.hold("read_dir");
    const first = m.recordEntry("k", "2026-06-16", 1);
    await gate.reached;
    const second = m.recordEntry("k", "2026-06-16", 2);
    await new Promise((resolve) => setTimeout(resolve, 5));
    gate.release();
    await Promise.all([first, second]);
    const latest = (await import("./entry-files")).readLatestEntriesForDate("2026-06-16");
    expect((await latest).map((entry) => entry.value)).toEqual([2]);
  });

  it("keeps the alert and sends nothing when the entry cannot be written", async () => {
    host.writeJson(KPIS, [kpi("k")]);
    value("2026-06-10", "k", 100);
    host.fail("write_text_file", (path) => path.includes("/entries/"));
    await expect(m.recordEntry("k", "2026-06-16", 10)).rejects.toMatch(/write_text_file failed/);
    expect(stored<Alert[]>(ALERTS)).toHaveLength(1);
    expect(changes).toBe(0);
  });
});

describe("deleteEntry", () => {
  it("removes every value of the KPI on that day", async () => {
    value("2026-06-10", "k", 1);
    value("2026-06-10", "k", 2);
    value("2026-06-11", "k", 3);
    value("2026-06-10", "j", 4);
    await m.deleteEntry("k", "2026-06-10");
    expect(
      entryFiles()
        .map((e) => e.value)
        .sort(),
    ).toEqual([3, 4]);
    expect(changes).toBe(1);
  });
});

describe("projects", () => {
  it("creates a project with the texts as given, active by default", async () => {
    host.writeJson(PROJECTS, [project("p1")]);
    const id = await m.createProject(" Launch ", "");
    const held = await m.createProject("Hold", "x", "on-hold");
    expect(stored<Project[]>(PROJECTS)).toEqual([
      project("p1"),
      { id, name: " Launch ", description: "", status: "active", createdAt: NOW_ISO },
      { id: held, name: "Hold", description: "x", status: "on-hold", createdAt: NOW_ISO },
    ]);
    expect(id).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(changes).toBe(2);
  });

  it("updates the fields a patch gives", async () => {
    host.writeJson(PROJECTS, [project("p1"), project("p2")]);
    await m.updateProject("p2", { name: "Renamed", status: "completed" });
    expect(stored<Project[]>(PROJECTS)).toEqual([
      project("p1"),
      { ...project("p2"), name: "Renamed", status: "completed" },
    ]);
    expect(changes).toBe(1);
  });

  it("deletes a project with its KPIs and their values; alerts and other KPIs stay", async () => {
    host.writeJson(PROJECTS, [project("p1"), project("p2")]);
    host.writeJson(KPIS, [kpi("a", { projectId: "p1" }), kpi("b", { projectId: "p2" })]);
    host.writeJson(ALERTS, [{ ...alert("x"), kpiId: "a" }]);
    value("2026-06-10", "a", 1);
    value("2026-06-10", "b", 2);
    await m.deleteProject("p1");
    expect(stored<Project[]>(PROJECTS)).toEqual([project("p2")]);
    expect(stored<KpiDefinition[]>(KPIS).map((k) => k.id)).toEqual(["b"]);
    expect(entryFiles().map((e) => e.kpiId)).toEqual(["b"]);
    expect(stored<Alert[]>(ALERTS)).toHaveLength(1);
    expect(changes).toBe(1);
  });

  it("deletes a KPI moved into the project meanwhile under its lock, values after it", async () => {
    host.writeJson(PROJECTS, [project("p1"), project("p2")]);
    host.writeJson(KPIS, [kpi("a", { projectId: "p1" }), kpi("b", { projectId: "p2" })]);
    value("2026-06-10", "a", 1);
    value("2026-06-10", "b", 2);
    // The deletion has read the KPIs (b in p2) and waits at its write when another program
    // moves b into the project; then a value of b is being recorded, holding b's lock.
    const write = host.hold("replace_text_file_if", KPIS);
    const deletion = m.deleteProject("p1");
    await write.reached;
    host.writeJson(KPIS, [kpi("a", { projectId: "p1" }), kpi("b", { projectId: "p1" })]);
    const listing = host.hold("read_dir");
    const recording = m.recordEntry("b", "2026-06-16", 5);
    await listing.reached;
    write.release();
    await new Promise((resolve) => setTimeout(resolve, 5));
    listing.release();
    await Promise.all([deletion, recording]);

    expect(stored<KpiDefinition[]>(KPIS)).toEqual([]);
    // b's value recorded meanwhile went with b: it was stored before b's deletion began.
    expect(entryFiles()).toEqual([]);
    expect(stored<Project[]>(PROJECTS)).toEqual([project("p2")]);
  });

  it("rewrites both lists and announces it even for an unknown project", async () => {
    host.writeJson(PROJECTS, [project("p1")]);
    host.writeJson(KPIS, [kpi("a", { projectId: "p1" })]);
    await m.deleteProject("nope");
    expect(writes()).toBe(2);
    expect(stored<Project[]>(PROJECTS)).toEqual([project("p1")]);
    expect(changes).toBe(1);
  });
});

describe("unknown ids", () => {
  const seed = () => {
    host.writeJson(PROJECTS, [project("p1")]);
    host.writeJson(KPIS, [kpi("k")]);
    host.writeJson(ALERTS, [alert("a1")]);
  };

  it.each<[string, () => Promise<unknown>]>([
    ["duplicateKpi", () => m.duplicateKpi("nope")],
    ["dismissAlert", () => m.dismissAlert("nope")],
  ])("%s writes and sends nothing", async (_, run) => {
    seed();
    const result = await run();
    expect(result ?? null).toBeNull();
    expect(writes()).toBe(0);
    expect(changes).toBe(0);
  });

  it.each<[string, string, () => Promise<unknown>]>([
    ["updateProject", "project", () => m.updateProject("nope", { name: "x" })],
    ["updateKpi (a move too)", "kpi", () => m.updateKpi("nope", { projectId: "p1" })],
    ["deleteEntry", "entry", () => m.deleteEntry("k", "2026-06-16")],
  ])("%s fails as a missing record, writing and sending nothing", async (_, kind, run) => {
    seed();
    await expect(run()).rejects.toMatchObject({ name: "MissingRecordError", kind });
    expect(writes()).toBe(0);
    expect(changes).toBe(0);
  });
});

describe("createKpi", () => {
  const keysOf = (id: string) =>
    Object.entries(stored<KpiDefinition[]>(KPIS).find((k) => k.id === id) ?? {});

  it("stores a manual KPI with defaults and only the goal's fields, in file order", async () => {
    const id = await m.createKpi(
      "Revenue",
      "€",
      120,
      "down",
      null,
      undefined,
      "echo 1",
      "0 9 * * *",
    );
    expect(keysOf(id)).toEqual([
      ["id", id],
      ["projectId", null],
      ["name", "Revenue"],
      ["unit", "€"],
      ["target", 120],
      ["direction", "down"],
      ["period", "year"],
      ["metricKind", "cumulative"],
      ["source", "manual"],
      ["createdAt", NOW_ISO],
    ]);
    expect(changes).toBe(1);
  });

  it.each([
    [
      "bash",
      "approved",
      [
        ["command", "echo 1"],
        ["cronSchedule", "0 9 * * *"],
        ["commandApprovedHash", "approved"],
        ["commandApprovedAt", NOW_ISO],
      ],
    ],
    [
      "http",
      "",
      [
        ["cronSchedule", "0 9 * * *"],
        ["httpUrl", "https://x"],
        ["httpHeaders", { A: "1" }],
        ["httpJsonPath", "$.n"],
        ["commandApprovedHash", ""],
      ],
    ],
    [
      "connector",
      undefined,
      [
        ["cronSchedule", "0 9 * * *"],
        ["connectorMetricId", "stripe.mrr"],
        ["connectionId", "c1"],
      ],
    ],
  ])("stores a %s KPI with its own source fields only", async (source, hash, fields) => {
    const id = await m.createKpi(
      "N",
      "u",
      5,
      "up",
      "p1",
      source as KpiDefinition["source"],
      "echo 1",
      "0 9 * * *",
      "custom",
      "2026-01-01",
      "2026-03-31",
      hash,
      "https://x",
      { A: "1" },
      "$.n",
      "snapshot",
      "stripe.mrr",
      "c1",
    );
    expect(keysOf(id)).toEqual([
      ["id", id],
      ["projectId", "p1"],
      ["name", "N"],
      ["unit", "u"],
      ["target", 5],
      ["direction", "up"],
      ["period", "custom"],
      ["periodStart", "2026-01-01"],
      ["periodEnd", "2026-03-31"],
      ["metricKind", "snapshot"],
      ["source", source],
      ...fields,
      ["createdAt", NOW_ISO],
    ]);
  });

  it("appends to the stored definitions, written as read (normalised)", async () => {
    host.writeJson(KPIS, [{ ...kpi("old"), source: "auto", period: undefined }]);
    await m.createKpi("New", "", 1, "up", null);
    const [old] = stored<KpiDefinition[]>(KPIS);
    expect([old.source, old.period]).toEqual(["bash", "year"]);
  });
});

describe("updateKpi", () => {
  const bash = kpi("k", {
    projectId: "p1",
    source: "bash",
    command: "echo 1",
    cronSchedule: "0 9 * * *",
    commandApprovedHash: "h0",
    commandApprovedAt: "2026-01-02T00:00:00.000Z",
  });
  const http = kpi("k", {
    source: "http",
    httpUrl: "https://x",
    httpHeaders: { A: "1" },
    httpJsonPath: "$.n",
    commandApprovedHash: "h0",
    commandApprovedAt: "2026-01-02T00:00:00.000Z",
  });

  async function update(before: KpiDefinition, patch: KpiPatch): Promise<KpiDefinition> {
    host.writeJson(KPIS, [kpi("first"), before, kpi("last")]);
    await m.updateKpi(before.id, patch);
    const list = stored<KpiDefinition[]>(KPIS);
    expect(list.map((k) => k.id)).toEqual(["first", before.id, "last"]);
    return list[1];
  }

  it.each<[string, KpiPatch, Partial<KpiDefinition>, (keyof KpiDefinition)[]]>([
    ["absent keys keep fields", {}, {}, []],
    [
      "a value replaces",
      { name: "New", target: 7, cronSchedule: "*/5 * * * *" },
      { name: "New", target: 7, cronSchedule: "*/5 * * * *" },
      [],
    ],
    ["undefined removes", { cronSchedule: undefined }, {}, ["cronSchedule"]],
    ["null removes", { cronSchedule: null, unit: null }, {}, ["cronSchedule", "unit"]],
    ["projectId null makes it company-wide", { projectId: null }, { projectId: null }, []],
    ["projectId undefined removes it", { projectId: undefined }, {}, ["projectId"]],
    [
      "a period other than custom drops the dates",
      { period: "month", periodStart: "2026-01-01" },
      { period: "month" },
      [],
    ],
    [
      "a custom period keeps the dates",
      { period: "custom", periodStart: "2026-01-01", periodEnd: "2026-02-01" },
      { period: "custom", periodStart: "2026-01-01", periodEnd: "2026-02-01" },
      [],
    ],
  ])("%s", async (_, patch, changed, removed) => {
    const after = await update(bash, patch);
    const expected: Record<string, unknown> = { ...bash, ...changed };
    for (const key of removed) delete expected[key];
    expect(after).toEqual(expected);
    expect(changes).toBe(1);
  });

  it("keeps the places of the stored keys and puts new ones at the end", async () => {
    const after = await update(kpi("k"), { command: "x", name: "N" });
    expect(Object.keys(after)).toEqual([...Object.keys(kpi("k")), "command"]);
  });

  const everything = {
    command: "c",
    cronSchedule: "0 9 * * *",
    httpUrl: "u",
    httpHeaders: { A: "1" },
    httpJsonPath: "$",
    connectorMetricId: "m.x",
    connectionId: "c1",
    commandApprovedHash: "h",
    commandApprovedAt: "2026-01-02T00:00:00.000Z",
  };

  it.each<[KpiDefinition["source"], string[]]>([
    ["manual", []],
    ["bash", ["command", "cronSchedule", "commandApprovedHash", "commandApprovedAt"]],
    [
      "http",
      [
        "cronSchedule",
        "httpUrl",
        "httpHeaders",
        "httpJsonPath",
        "commandApprovedHash",
        "commandApprovedAt",
      ],
    ],
    [
      "connector",
      [
        "cronSchedule",
        "connectorMetricId",
        "connectionId",
        "commandApprovedHash",
        "commandApprovedAt",
      ],
    ],
  ])("switching to %s keeps only that source's fields", async (source, kept) => {
    const after = await update(kpi("k", { ...everything, source: "connector" }), { source });
    const present = Object.keys(everything).filter((key) => key in after);
    expect(present).toEqual(kept);
    expect(after.source).toBe(source);
  });

  it.each<[string, KpiDefinition, KpiPatch, string | undefined, string | undefined]>([
    [
      "the same command keeps the approval",
      bash,
      { command: "echo 1" },
      "h0",
      "2026-01-02T00:00:00.000Z",
    ],
    ["a new command drops it", bash, { command: "echo 2" }, undefined, undefined],
    [
      "a new command with a hash stores it",
      bash,
      { command: "echo 2", commandApprovedHash: "h1" },
      "h1",
      NOW_ISO,
    ],
    ["the same hash again renews the time", bash, { commandApprovedHash: "h0" }, "h0", NOW_ISO],
    [
      "a removed hash takes its time along",
      bash,
      { commandApprovedHash: undefined },
      undefined,
      undefined,
    ],
    [
      "a schedule change alone keeps it",
      bash,
      { cronSchedule: "*/5 * * * *" },
      "h0",
      "2026-01-02T00:00:00.000Z",
    ],
    [
      "the same request keeps it",
      http,
      { httpUrl: "https://x", httpJsonPath: "$.n" },
      "h0",
      "2026-01-02T00:00:00.000Z",
    ],
    ["a new URL drops it", http, { httpUrl: "https://y" }, undefined, undefined],
    ["a new JSON path drops it", http, { httpJsonPath: "$.m" }, undefined, undefined],
    ["the same headers drop it", http, { httpHeaders: { A: "1" } }, undefined, undefined],
    [
      "a command on an HTTP KPI keeps it",
      http,
      { command: "echo 2" },
      "h0",
      "2026-01-02T00:00:00.000Z",
    ],
  ])("approval: %s", async (_, before, patch, hash, at) => {
    const after = await update(before, patch);
    expect([after.commandApprovedHash, after.commandApprovedAt]).toEqual([hash, at]);
  });
});

describe("duplicateKpi", () => {
  it.each([
    [" (Copy)", ["Revenue"], "Revenue (Copy)"],
    [" (Copy)", ["Revenue", "Revenue (Copy)", "Revenue (Copy 2)"], "Revenue (Copy 3)"],
    [" (Kopieren)", ["Revenue", "Revenue (Kopieren)"], "Revenue (Kopieren 2)"],
    [undefined, ["Revenue", "Other (Copy)"], "Revenue (Copy)"],
  ])("with suffix %j among %j names the copy %s", async (suffix, names, expected) => {
    host.writeJson(
      KPIS,
      names.map((name, i) => kpi(`k${i}`, { name })),
    );
    const id = await m.duplicateKpi("k0", suffix);
    const list = stored<KpiDefinition[]>(KPIS);
    expect(list[list.length - 1]).toMatchObject({ id, name: expected });
  });

  it("copies a copy by adding the suffix again", async () => {
    host.writeJson(KPIS, [kpi("k", { name: "Revenue (Copy)" })]);
    await m.duplicateKpi("k");
    expect(stored<KpiDefinition[]>(KPIS)[1].name).toBe("Revenue (Copy) (Copy)");
  });

  it("keeps every field and key place but id, name, time and approval; values stay behind", async () => {
    const original = kpi("k", {
      name: "Revenue",
      source: "bash",
      command: "echo 1",
      cronSchedule: "0 9 * * *",
      commandApprovedHash: "h",
      commandApprovedAt: "2026-01-02T00:00:00.000Z",
      period: "custom",
      periodStart: "2026-01-01",
      periodEnd: "2026-02-01",
    });
    host.writeJson(KPIS, [original]);
    value("2026-06-10", "k", 1);
    const id = await m.duplicateKpi("k");
    const [, copy] = stored<KpiDefinition[]>(KPIS);
    const { commandApprovedHash: _h, commandApprovedAt: _a, ...rest } = original;
    expect(Object.entries(copy)).toEqual(
      Object.entries({ ...rest, id, name: "Revenue (Copy)", createdAt: NOW_ISO }),
    );
    expect(id).not.toBe("k");
    expect(entryFiles().map((e) => e.kpiId)).toEqual(["k"]);
    expect(changes).toBe(1);
  });
});

describe("deleteKpi", () => {
  it("keeps the KPI and all its values when the definitions cannot be written", async () => {
    host.writeJson(KPIS, [kpi("a")]);
    value("2026-06-10", "a", 1);
    value("2026-06-11", "a", 2);
    host.fail("write_text_file", KPIS);
    await expect(m.deleteKpi("a")).rejects.toMatch(/^replace_text_file_if failed/);
    expect(stored<KpiDefinition[]>(KPIS).map((k) => k.id)).toEqual(["a"]);
    expect(entryFiles().map((e) => e.value)).toEqual([1, 2]);
    expect(changes).toBe(0);
  });

  it("removes the KPI and its values; its alerts stay", async () => {
    host.writeJson(KPIS, [kpi("a"), kpi("b")]);
    host.writeJson(ALERTS, [{ ...alert("x"), kpiId: "a" }]);
    value("2026-06-10", "a", 1);
    value("2026-06-11", "a", 2);
    value("2026-06-10", "b", 3);
    await m.deleteKpi("a");
    expect(stored<KpiDefinition[]>(KPIS).map((k) => k.id)).toEqual(["b"]);
    expect(entryFiles().map((e) => e.kpiId)).toEqual(["b"]);
    expect(stored<Alert[]>(ALERTS)).toHaveLength(1);
    expect(changes).toBe(1);
  });
});

describe("another program writing the list meanwhile", () => {
  const many = Array.from({ length: 40 }, (_, i) => kpi(`k${i}`));
  const full = JSON.stringify(many, null, 2);
  const asideCopies = () => host.list("zelvanor").filter((n) => n.includes(".corrupt-"));

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });

  /** Truncates the list file, then writes `text` into it in parts, the last after `ms`. */
  function writeInPlace(text: string, ms: number): void {
    host.writeFile(KPIS, "");
    setTimeout(() => host.writeFile(KPIS, text.slice(0, text.length / 3)), 0);
    setTimeout(() => host.writeFile(KPIS, text.slice(0, (2 * text.length) / 3)), ms / 2);
    setTimeout(() => host.writeFile(KPIS, text), ms);
  }

  it.each([
    // Truncated and half written when the change reads it, the rest written 15 ms later.
    ["a torn write met by the read", "read_text_file"],
    // Rewritten whole between the change's read and its write.
    ["a write between read and replace", "replace_text_file_if"],
  ])("keeps every record through %s", async (_, step) => {
    host.writeFile(KPIS, full);
    const outside = [...many, kpi("outside")];
    const gate = host.hold(step, KPIS);
    const created = m.createKpi("New", "", 1, "up", null);
    await gate.reached;
    if (step === "read_text_file") {
      host.writeFile(KPIS, full.slice(0, full.length >> 1));
      setTimeout(() => host.writeJson(KPIS, outside), 15);
    } else {
      host.writeJson(KPIS, outside);
    }
    gate.release();
    await runUntilSettled(created);

    const names = stored<KpiDefinition[]>(KPIS).map((k) => k.id);
    expect(names.slice(0, 41)).toEqual(outside.map((k) => k.id));
    expect(names).toHaveLength(42);
    expect(asideCopies()).toEqual([]);
  });

  it("sets a torn file that stays torn aside, then writes the change alone", async () => {
    const torn = full.slice(0, full.length >> 1);
    host.writeFile(KPIS, torn);
    vi.spyOn(console, "error").mockImplementation(() => {});
    await runUntilSettled(m.createKpi("New", "", 1, "up", null));
    expect(stored<KpiDefinition[]>(KPIS).map((k) => k.name)).toEqual(["New"]);
    expect(asideCopies().map((name) => host.readFile(`zelvanor/${name}`))).toEqual([torn]);
  });

  const outside = [...many, kpi("outside")];

  it.each([300, 1500])(
    "creates a KPI while the list is torn for %d ms: the change lands on the finished list",
    async (ms) => {
      writeInPlace(JSON.stringify(outside, null, 2), ms);
      await runUntilSettled(m.createKpi("New", "", 1, "up", null));
      const names = stored<KpiDefinition[]>(KPIS).map((k) => k.name);
      expect(names.slice(0, 41)).toEqual(outside.map((k) => k.name));
      expect(names[41]).toBe("New");
      expect(asideCopies()).toEqual([]);
    },
  );

  it("fails a change, writing nothing, while the list keeps changing unusably", async () => {
    let text = "[";
    host.writeFile(KPIS, text);
    const writer = setInterval(() => host.writeFile(KPIS, (text += "{},")), 500);
    const failure = await rejectionOf(m.createKpi("New", "", 1, "up", null));
    clearInterval(writer);
    expect(failure).toMatchObject({ name: "FileChangingError", fileName: "kpi-definitions.json" });
    expect(host.readFile(KPIS)).toBe(text);
    expect(asideCopies()).toEqual([]);
    expect(changes).toBe(0);
  });

  it.each<[string, () => Promise<unknown>]>([
    ["a value", () => m.recordEntry("k7", "2026-06-16", 3)],
    ["an edited value", () => m.recordEntry("k7", "2026-06-15", 3, { editing: true })],
    ["a run's value", () => m.recordFetchedValue(kpi("k7"), 3)],
  ])("stores %s for a KPI whose list is torn for 1500 ms at the check", async (_, record) => {
    value("2026-06-15", "k7", 1);
    writeInPlace(full, 1500);
    await runUntilSettled(record());
    expect(entryFiles().filter((e) => e.value === 3)).toHaveLength(1);
    expect(host.readFile(KPIS)).toBe(full);
  });
});

describe("alerts and reminders", () => {
  it("dismisses the first alert with the id", async () => {
    host.writeJson(ALERTS, [alert("a1"), alert("a2"), alert("a2")]);
    await m.dismissAlert("a2");
    expect(stored<Alert[]>(ALERTS).map((a) => a.dismissed)).toEqual([false, true, false]);
    expect(changes).toBe(1);
  });

  it("dismisses every alert, and writes an empty list too", async () => {
    host.writeJson(ALERTS, [alert("a1"), alert("a2", true)]);
    await m.dismissAllAlerts();
    expect(stored<Alert[]>(ALERTS).map((a) => a.dismissed)).toEqual([true, true]);
    host.writeJson(ALERTS, []);
    await m.dismissAllAlerts();
    expect(writes()).toBe(2);
    expect(changes).toBe(2);
  });

  it("saves the reminder settings whole", async () => {
    const settings = { enabled: true, time: "07:30", onlyIfMissing: false };
    await m.saveReminderSettings(settings);
    expect(stored("zelvanor/reminder-settings.json")).toEqual(settings);
    expect(changes).toBe(1);
  });
});
