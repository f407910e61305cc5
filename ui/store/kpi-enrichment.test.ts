import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import { kpi, project, writeValue } from "../testing/workspace-fixtures";
import type { EnrichedKpi } from "./kpi-enrichment";

const ENTRIES = "zelvanor/entries";
let host: FakeHost;
let store: typeof import("./kpi-enrichment");

const value = (day: string, kpiId: string, amount: number, time?: string) =>
  writeValue(host, day, kpiId, amount, time);

/** The nth day after 1 January 2026. */
function day(n: number): string {
  return new Date(2026, 0, 1 + n).toLocaleDateString("sv-SE");
}

function filesRead(): string[] {
  return host.callsOf("plugin:fs|read_text_files").flatMap((args) => args.paths as string[]);
}

const points = (k: EnrichedKpi) => k.history.map((p) => [p.date, p.value]);

beforeEach(async () => {
  ({ host, page: store } = await freshPage(() => import("./kpi-enrichment")));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.mkdirs(ENTRIES);
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2026, 4, 16, 10));
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("history", () => {
  beforeEach(() => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("a"), kpi("b"), kpi("c")]);
    for (let n = 0; n < 92; n++) value(day(n), "b", n);
    value(day(0), "a", 7);
    value(day(1), "a", 8);
    value(day(1), "c", 1);
    value(day(60), "c", 60);
  });

  it("covers the workspace's 90 newest entry days, whichever KPI has values there", async () => {
    const [a, b, c] = await store.loadEnrichedKpis();
    expect(b.history).toHaveLength(90);
    expect(points(b)[0]).toEqual([day(2), 2]);
    expect(b.currentValue).toBe(91);
    expect(points(c)).toEqual([[day(60), 60]]);
    expect(a).toMatchObject({ history: [], currentValue: null, status: "off-track", trend: 0 });
  });

  it("takes the last n entry days when asked for fewer", async () => {
    expect((await store.loadKpiHistory("b", 3)).map((p) => p.value)).toEqual([89, 90, 91]);
    expect((await store.enrichKPI(kpi("c"), 40)).history).toEqual([{ date: day(60), value: 60 }]);
  });

  it("lists the folder once and reads each entry file once per load, for all KPIs", async () => {
    await store.loadEnrichedKpis();
    host.calls.length = 0;
    await store.loadEnrichedKpis();
    expect(host.callsOf("plugin:fs|read_dir")).toHaveLength(1);
    const read = filesRead();
    expect(read).toHaveLength(91);
    expect(new Set(read).size).toBe(read.length);
  });

  it("reads only the asked KPIs' files for the same points as the full load", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("a"), kpi("b"), kpi("c"), kpi("b_x")]);
    // Another id whose files' names start like b's, and an unreadable newest file of b.
    value(day(91), "b_x", 5);
    value(day(90), "b_x", 6);
    host.fail("read_text_file", new RegExp(`${day(91)}_b_1_`));
    const full = await store.loadEnrichedKpis();
    expect(full[1].history).toHaveLength(89);

    host.calls.length = 0;
    expect(await store.loadEnrichedKpi("b")).toEqual(full[1]);
    expect(filesRead().filter((path) => !path.includes("_b_"))).toEqual([]);

    host.calls.length = 0;
    const latest = await store.loadLatestKpis();
    expect(latest).toEqual(full.map((k) => ({ ...k, history: k.history.slice(-14) })));
    // b's newest 15 days (one unreadable, so one day further back), b_x's 2 days, c's 1.
    const read = filesRead();
    expect(read).toHaveLength(18);
    expect(new Set(read).size).toBe(read.length);
  });
});

describe("enrichment", () => {
  it("shows a day's latest value, and every value of the day on request", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("k")]);
    value("2026-05-10", "k", 1, "09:00");
    value("2026-05-10", "k", 5, "12:00");
    value("2026-05-10", "k", 3, "10:00");
    value("2026-05-10", "other", 9, "11:00");
    const [k] = await store.loadEnrichedKpis();
    expect(points(k)).toEqual([["2026-05-10", 5]]);
    host.calls.length = 0;
    const entries = await store.readKpiEntriesForDate("k", "2026-05-10");
    expect(entries.map((e) => e.value)).toEqual([1, 3, 5]);
    expect(filesRead().filter((path) => path.includes("_other_"))).toEqual([]);
  });

  it("rates an old current value against today's ideal", async () => {
    // Monthly, target 310: today (16 May) the ideal is 150; on 28 April it lay before the window.
    const monthly = kpi("m", { period: "month", metricKind: "cumulative", target: 310 });
    host.writeJson("zelvanor/kpi-definitions.json", [monthly]);
    value("2026-04-28", "m", 140);
    const [m] = await store.loadEnrichedKpis();
    expect(m).toMatchObject({ currentValue: 140, status: "at-risk" });
    expect(store.statusTimeline(m)).toEqual([
      { date: "2026-04-28", status: "on-track", value: 140 },
    ]);
  });

  it("adds the derived keys after the definition's own, in order", async () => {
    const definition = kpi("k", { cronSchedule: undefined, periodStart: "2026-01-01" });
    host.writeJson("zelvanor/kpi-definitions.json", [definition]);
    const [k] = await store.loadEnrichedKpis();
    expect(Object.keys(k)).toEqual([
      ...Object.keys(JSON.parse(JSON.stringify(definition))),
      "currentValue",
      "history",
      "status",
      "trend",
    ]);
  });

  it("gives every KPI no value when there are no entry files", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("a"), kpi("b")]);
    for (const k of await store.loadEnrichedKpis()) {
      expect(k).toMatchObject({ history: [], currentValue: null, status: "off-track", trend: 0 });
      expect(k).not.toHaveProperty("enrichmentError");
    }
  });

  it("computes the trend over the history's values", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("k")]);
    for (let n = 0; n < 14; n++) value(day(100 + n), "k", n < 7 ? 1 : 2);
    expect((await store.loadEnrichedKpis())[0].trend).toBeCloseTo(100, 9);
  });
});

describe("failures", () => {
  beforeEach(() => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("a"), kpi("b")]);
    value("2026-05-10", "a", 100);
    value("2026-05-10", "b", 100);
  });

  it("shows every KPI broken when the entries folder cannot be tested", async () => {
    host.fail("exists", (path) => path.endsWith("/zelvanor/entries"), {
      error: "exists failed: entries: Permission denied (os error 13)",
    });
    const kpis = await store.loadEnrichedKpis();
    expect(kpis.map((k) => k.id)).toEqual(["a", "b"]);
    for (const k of kpis) {
      expect(k).toMatchObject({
        currentValue: null,
        history: [],
        status: "broken",
        trend: 0,
        enrichmentError: "exists failed: entries: Permission denied (os error 13)",
      });
    }
    expect(console.error).toHaveBeenCalledWith(
      "[zelvanor] enrichKPI failed",
      "a",
      expect.anything(),
    );
  });

  it("reads an unreadable entry file or listing as no value: off-track, not broken", async () => {
    host.fail("read_text_file", /_a_/);
    const [a, b] = await store.loadEnrichedKpis();
    expect(a).toMatchObject({ currentValue: null, status: "off-track" });
    expect(b).toMatchObject({ currentValue: 100, status: "on-track" });

    host.fail("read_dir", /entries$/);
    const statuses = (await store.loadEnrichedKpis()).map((k) => k.status);
    expect(statuses).toEqual(["off-track", "off-track"]);
  });

  it("marks a KPI broken with the failure's message or its text", () => {
    expect(store.markKpiBroken(kpi("k"), new Error("disk gone")).enrichmentError).toBe("disk gone");
    expect(store.markKpiBroken(kpi("k"), "read failed: x").enrichmentError).toBe("read failed: x");
  });
});

describe("project summaries and lookups", () => {
  beforeEach(() => {
    host.writeJson("zelvanor/projects.json", [project("p1"), project("p2"), project("p3")]);
    host.writeJson("zelvanor/kpi-definitions.json", [
      kpi("on", { projectId: "p1" }),
      kpi("risk", { projectId: "p1" }),
      kpi("off", { projectId: "p1" }),
      kpi("none", { projectId: "p1" }),
      kpi("other", { projectId: "p2" }),
      kpi("company"),
      kpi("orphan", { projectId: "gone" }),
    ]);
    for (const [id, amount] of [
      ["on", 100],
      ["risk", 95],
      ["off", 50],
      ["other", 100],
      ["company", 100],
      ["orphan", 100],
    ] as const) {
      value("2026-05-10", id, amount);
    }
  });

  it("counts each project's ratings; KPIs without a value count in kpiCount only", async () => {
    const counts = (await store.loadProjectSummaries()).map(
      ({ id, kpiCount, onTrack, atRisk, offTrack }) => [id, kpiCount, onTrack, atRisk, offTrack],
    );
    expect(counts).toEqual([
      ["p1", 4, 1, 1, 1],
      ["p2", 1, 1, 0, 0],
      ["p3", 0, 0, 0, 0],
    ]);
  });

  it("counts broken KPIs in kpiCount only", async () => {
    host.fail("exists", (path) => path.endsWith("/zelvanor/entries"));
    const [p1] = await store.loadProjectSummaries();
    expect(p1).toEqual({ ...project("p1"), kpiCount: 4, onTrack: 0, atRisk: 0, offTrack: 0 });
  });

  it("loads one project's KPIs, one KPI and one project by id", async () => {
    expect((await store.loadProjectKpis("p1")).map((k) => k.id)).toEqual([
      "on",
      "risk",
      "off",
      "none",
    ]);
    expect((await store.loadEnrichedKpi("risk"))?.status).toBe("at-risk");
    expect(await store.loadEnrichedKpi("missing")).toBeNull();
    expect(await store.getProject("p2")).toEqual(project("p2"));
    expect(await store.getProject("missing")).toBeNull();
  });
});

describe("statusTimeline", () => {
  it("keeps the first point and every change of rating", () => {
    const values = [100, 120, 95, 91, 100];
    const enriched: EnrichedKpi = {
      ...kpi("k"),
      history: values.map((v, i) => ({ date: day(i), value: v })),
      currentValue: 100,
      status: "on-track",
      trend: 0,
    };
    expect(store.statusTimeline(enriched)).toEqual([
      { date: day(0), status: "on-track", value: 100 },
      { date: day(2), status: "at-risk", value: 95 },
      { date: day(4), status: "on-track", value: 100 },
    ]);
  });
});

describe("the dashboard's load started ahead", () => {
  const reads = () => host.callsOf("plugin:fs|read_text_files").length;
  const current = async () => (await store.loadEnrichedKpis()).map((k) => k.currentValue);

  beforeEach(() => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("k")]);
    value(day(1), "k", 1);
  });

  it("is taken by the first load once settled, and only by that one", async () => {
    store.loadDashboardAhead();
    await settle();
    const sent = reads();
    expect(sent).toBe(1);
    expect(await current()).toEqual([1]);
    expect(reads()).toBe(sent);
    await current();
    expect(reads()).toBe(sent + 1);
  });

  it.each<[string, () => Promise<unknown>]>([
    [
      "a write has finished since",
      async () => (await import("./write-generation")).noteWriteFinished(),
    ],
    ["it has waited more than a few seconds", async () => vi.setSystemTime(Date.now() + 6000)],
  ])("is not taken when %s", async (_, meanwhile) => {
    store.loadDashboardAhead();
    await settle();
    value(day(2), "k", 2);
    await meanwhile();
    expect(await current()).toEqual([2]);
  });
});
