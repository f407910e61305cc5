import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import { alert, project } from "../testing/workspace-fixtures";
import type { FetchLogItem } from "./types";

const load = async () => ({
  config: await import("./config-store"),
  root: await import("./data-root"),
  ws: await import("./workspace-files"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let errors: string[];
let dataChanged: number;
const countChange = () => (dataChanged += 1);

function logItem(id: string): FetchLogItem {
  return {
    id,
    kpiId: "k",
    kpiName: "Revenue",
    source: "http",
    success: true,
    value: 1,
    durationMs: 5,
    timestamp: "2025-01-01T00:00:00.000Z",
  };
}

const ids = (list: { id: string }[]) => list.map((item) => item.id);

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2025-01-01T00:00:00.000Z" });
  errors = [];
  vi.spyOn(console, "error").mockImplementation((line: string) => errors.push(line));
  dataChanged = 0;
  window.addEventListener("kpi-data-changed", countChange);
});

afterEach(() => {
  window.removeEventListener("kpi-data-changed", countChange);
  vi.restoreAllMocks();
});

describe("data root", () => {
  it("creates the default root and its entries folder on the first write", async () => {
    await page.ws.writeProjects([]);
    expect(host.list("zelvanor")).toEqual(["config.json", "entries", "projects.json"]);
    expect(host.readFile("zelvanor/projects.json")).toBe("[]");
  });

  it("uses a custom folder by absolute path, and the new one after a reset", async () => {
    host.scope.push("/data");
    // Made when chosen, as the data-folder card does: a configured folder missing later is
    // never made again.
    host.mkdirs("/data/one").mkdirs("/data/two");
    await page.config.updateConfig({ dataDirectory: "/data/one" });
    await page.ws.writeProjects([]);
    expect(await page.root.resolveDataRoot()).toBe("/data/one");

    await page.config.updateConfig({ dataDirectory: "/data/two" });
    await page.ws.writeAlerts([]);
    expect(host.has("/data/two/alerts.json")).toBe(false);

    page.root.resetDataRoot();
    await page.ws.writeAlerts([]);
    expect(host.list("/data/one")).toEqual(["alerts.json", "entries", "projects.json"]);
    expect(host.list("/data/two")).toEqual(["alerts.json", "entries"]);
    const customWrites = host
      .callsOf("plugin:fs|replace_text_file_if")
      .filter((args) => String(args.path).startsWith("/data/"));
    expect(customWrites).toHaveLength(3);
    expect(customWrites.filter((args) => "baseDir" in args)).toEqual([]);
  });

  it("reads a folder outside the file-access scope as empty and fails its writes", async () => {
    await page.config.updateConfig({ dataDirectory: "/elsewhere" });
    expect(await page.ws.readProjects()).toEqual([]);
    await expect(page.ws.writeProjects([])).rejects.toMatch("path is not allowed");
  });
});

describe("list files", () => {
  it.each([
    ["empty", ""],
    ["torn", '[{"id": "p1", "na'],
    ["not a list", '{"id": "p1"}'],
  ])(
    "reads an %s projects.json as the empty list and moves it aside on the next write",
    async (_, text) => {
      host.writeFile("zelvanor/projects.json", text);

      expect(await page.ws.readProjects()).toEqual([]);
      expect(errors).toEqual([
        "[store] Corrupt JSON at zelvanor/projects.json; using fallback (file preserved for recovery)",
      ]);

      await page.ws.writeProjects([]);
      const aside = host.list("zelvanor").filter((n) => n.startsWith("projects.json.corrupt-"));
      expect(aside).toHaveLength(1);
      expect(host.readFile(`zelvanor/${aside[0]}`)).toBe(text);
    },
  );

  it("normalises KPI definitions of older files", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [
      { id: "a", name: "A" },
      { id: "b", source: "auto", period: null },
      { id: "c", source: "http", period: "month" },
      { id: "d", source: null, period: "custom" },
    ]);
    const kpis = await page.ws.readKpiDefinitions();
    expect(kpis.map((k) => [k.id, k.source, k.period])).toEqual([
      ["a", "manual", "year"],
      ["b", "bash", "year"],
      ["c", "http", "month"],
      ["d", "manual", "custom"],
    ]);
    expect(kpis[0]).toEqual({ id: "a", name: "A", source: "manual", period: "year" });
  });
});

describe("reads at the same moment", () => {
  const reads = () =>
    host.callsOf("plugin:fs|read_text_file").filter((a) => String(a.path).endsWith("projects.json"))
      .length;

  it("share one read of a file while it is in flight, each with its own copy", async () => {
    host.writeJson("zelvanor/projects.json", [{ id: "p1", name: "One" }]);
    const [a, b] = await Promise.all([page.ws.readProjects(), page.ws.readProjects()]);
    expect(reads()).toBe(1);
    expect(a).toEqual(b);
    expect(a[0]).not.toBe(b[0]);
    await page.ws.readProjects();
    expect(reads()).toBe(2);
  });

  it("never share a read that started before a write finished", async () => {
    host.writeJson("zelvanor/projects.json", [{ id: "p1", name: "One" }]);
    const earlier = host.hold("read_text_file", /projects\.json$/);
    const before = page.ws.readProjects();
    await earlier.reached;
    await page.ws.writeProjects([project("p2")]);
    const sent = reads();
    const after = page.ws.readProjects();
    earlier.release();
    await before;
    expect(ids(await after)).toEqual(["p2"]);
    expect(reads()).toBe(sent + 1);
  });
});

describe("alerts and fetch log", () => {
  it("keeps every alert of concurrent prepends, the later first, at most 100", async () => {
    await page.ws.writeAlerts(Array.from({ length: 100 }, (_, i) => alert(`old${i}`)));
    const firstWrite = host.hold("write_text_file", "zelvanor/alerts.json");

    const first = page.ws.prependAlert(alert("x"));
    await firstWrite.reached;
    const second = page.ws.prependAlert(alert("y"));
    await settle();
    firstWrite.release();
    await Promise.all([first, second]);

    const stored = await page.ws.readAlerts();
    expect(stored).toHaveLength(100);
    expect(ids(stored).slice(0, 3)).toEqual(["y", "x", "old0"]);
    expect(ids(stored).at(-1)).toBe("old97");
    expect(dataChanged).toBe(0);
  });

  it("keeps every item of concurrent appends, at most 500, and announces each", async () => {
    host.writeJson(
      "zelvanor/fetch-log.json",
      Array.from({ length: 500 }, (_, i) => logItem(`old${i}`)),
    );
    await Promise.all(["a", "b", "c"].map((id) => page.ws.appendFetchLog(logItem(id))));

    const stored = await page.ws.readFetchLog();
    expect(stored).toHaveLength(500);
    expect(ids(stored).slice(0, 4)).toEqual(["c", "b", "a", "old0"]);
    expect(ids(stored).at(-1)).toBe("old496");
    expect(dataChanged).toBe(3);
  });

  it("rejects a failed append without announcing it, and the next append still runs", async () => {
    host.fail("write_text_file", "zelvanor/fetch-log.json", { times: 1 });
    const failed = page.ws.appendFetchLog(logItem("a"));
    const next = page.ws.appendFetchLog(logItem("b"));

    await expect(failed).rejects.toMatch("replace_text_file_if failed");
    await next;
    expect(ids(await page.ws.readFetchLog())).toEqual(["b"]);
    expect(dataChanged).toBe(1);
  });

  it("clears the log without an event", async () => {
    await page.ws.appendFetchLog(logItem("a"));
    await page.ws.clearFetchLog();
    expect(host.readFile("zelvanor/fetch-log.json")).toBe("[]");
    expect(dataChanged).toBe(1);
  });
});

describe("reminder settings", () => {
  it.each([
    ["missing", undefined, { enabled: false, time: "18:00", onlyIfMissing: true }],
    ["a stored null", "null", { enabled: false, time: "18:00", onlyIfMissing: true }],
    ["unparseable", "{", { enabled: false, time: "18:00", onlyIfMissing: true }],
    ["partial", '{"enabled": true}', { enabled: true }],
    [
      "wrongly typed",
      '{"enabled": "yes", "time": 1800, "onlyIfMissing": false, "note": 1}',
      { enabled: false, time: "18:00", onlyIfMissing: false, note: 1 },
    ],
  ])("reads %s settings", async (_, text, expected) => {
    if (text !== undefined) host.writeFile("zelvanor/reminder-settings.json", text);
    expect(await page.ws.readReminderSettings()).toEqual(expected);
  });

  it("writes the settings whole", async () => {
    const settings = { enabled: true, time: "07:30", onlyIfMissing: false };
    await page.ws.writeReminderSettings(settings);
    expect(await page.ws.readReminderSettings()).toEqual(settings);
  });
});

describe("withFileQueue", () => {
  it("runs sequences of one file one after another, also after a failure", async () => {
    const trace: string[] = [];
    const step =
      (name: string, fail = false) =>
      async () => {
        trace.push(`${name}:start`);
        await new Promise((resolve) => setTimeout(resolve, 1));
        trace.push(`${name}:end`);
        if (fail) throw new Error(name);
        return name;
      };
    const results = await Promise.allSettled([
      page.ws.withFileQueue("projects.json", step("a", true)),
      page.ws.withFileQueue("projects.json", step("b")),
      page.ws.withFileQueue("alerts.json", step("c")),
    ]);

    expect(results.map((r) => r.status)).toEqual(["rejected", "fulfilled", "fulfilled"]);
    expect(trace.indexOf("b:start")).toBeGreaterThan(trace.indexOf("a:end"));
    expect(trace.indexOf("c:start")).toBeLessThan(trace.indexOf("a:end"));
  });
});
