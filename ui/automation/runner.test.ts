import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { runUntilSettled } from "../testing/fake-time";
import { freshPage } from "../testing/fresh-page";
import { kpi, writeValue } from "../testing/workspace-fixtures";
import type { Alert, FetchLogItem, KpiDefinition } from "../store/types";
import type { FetchMetricResult } from "./connectors/engine";

const KPIS = "zelvanor/kpi-definitions.json";
const LOG = "zelvanor/fetch-log.json";
const ALERTS = "zelvanor/alerts.json";
const ENTRIES = "zelvanor/entries";
const TODAY = "2026-06-16";

const engine = { result: { ok: true, value: 1 } as FetchMetricResult | Error };
vi.mock("./connectors/engine", () => ({
  fetchConnectorMetric: async () => {
    if (engine.result instanceof Error) throw engine.result;
    return engine.result;
  },
}));

let host: FakeHost;
let r: typeof import("./runner");
let guard: typeof import("./source-guard");

async function loadPage(os = "linux") {
  window.__zelvanorOs = { type: os, locale: null };
  const loaded = await freshPage(async () => {
    await (await import("../i18n/i18n")).initI18n("en");
    return { runner: await import("./runner"), guard: await import("./source-guard") };
  });
  ({ host } = loaded);
  ({ runner: r, guard } = loaded.page);
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  // A value is stored only for a KPI the definitions still hold.
  host.writeJson(KPIS, [kpi("k")]);
  host.mkdirs(ENTRIES);
}

const shellOutput = (stdout: string, code = 0, stderr = "") => ({
  stdout,
  stderr,
  code,
  effectiveShell: "/bin/sh",
  effectiveCommand: "resolved",
});

const httpAnswer = (body: unknown, status = 200, truncated = false) => ({
  status,
  body: typeof body === "string" ? body : JSON.stringify(body),
  truncated,
  effectiveUrl: "http://127.0.0.1/x",
  effectiveMethod: "GET",
});

async function approvedShell(command: string, fields: Partial<KpiDefinition> = {}) {
  return kpi("k", {
    name: "Shell KPI",
    source: "bash",
    command,
    commandApprovedHash: await guard.sha256Hex(command),
    ...fields,
  });
}

async function approvedHttp(fields: Partial<KpiDefinition> = {}) {
  const url = fields.httpUrl ?? "http://127.0.0.1/x?d={{today}}";
  const path = fields.httpJsonPath ?? "data.value";
  return kpi("k", {
    name: "HTTP KPI",
    source: "http",
    httpUrl: url,
    httpJsonPath: path,
    commandApprovedHash: await guard.sha256Hex(guard.httpApprovalFingerprint(url, {}, path)),
    ...fields,
  });
}

/** Stores the definition, as the editor would, and runs it: the runner reads what is stored. */
const stored = (definition: KpiDefinition) => (host.writeJson(KPIS, [definition]), definition);
const run = (definition: KpiDefinition) => r.runKpiSource(stored(definition));
const runNow = (definition: KpiDefinition) => r.runKpiNow(stored(definition));

const log = () => (host.has(LOG) ? (host.readJson(LOG) as FetchLogItem[]) : []);
const entries = () => host.list(ENTRIES).map((name) => host.readJson(`${ENTRIES}/${name}`));
const keysOf = (item: object) => Object.keys(item).join(",");

const FAILED = "id,kpiId,kpiName,source,success,error,durationMs,timestamp";
const SKIPPED = "id,kpiId,kpiName,source,success,skipped,error,durationMs,timestamp";
const SHELL_DIAG = "stdout,stderr,exitCode,effectiveCommand,effectiveShell,durationMs,timestamp";
const HTTP_DIAG = "httpStatus,body,effectiveUrl,effectiveMethod,durationMs,timestamp";

beforeEach(async () => {
  await loadPage();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2026, 5, 16, 10));
  engine.result = { ok: true, value: 1 };
});

afterEach(() => {
  vi.useRealTimers();
});

describe("runKpiSource", () => {
  it("fetches a shell value, stores it as today's entry and logs the diagnostics", async () => {
    host.on("run_shell_command", () => shellOutput("  42\n", 0, "warn"));
    const shell = await approvedShell("echo {{today}}");
    const result = await run(shell);
    expect(result).toEqual({ kpiId: "k", kpiName: "Shell KPI", value: 42 });
    expect(host.callsOf("run_shell_command")).toEqual([{ command: `echo ${TODAY}` }]);
    const [item] = log();
    expect(keysOf(item)).toBe(`id,kpiId,kpiName,source,success,value,${SHELL_DIAG}`);
    expect(item).toMatchObject({
      source: "bash",
      success: true,
      value: 42,
      stderr: "warn",
      exitCode: 0,
    });
    expect(item.id).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(item.timestamp).toBe(new Date(2026, 5, 16, 10).toISOString());
    expect(entries()).toEqual([{ kpiId: "k", value: 42, createdAt: item.timestamp }]);
  });

  it("fetches an HTTP value with tokens resolved once for URL and headers", async () => {
    host.on("run_http_get", () => httpAnswer({ data: { value: "12.5" } }));
    const http = await approvedHttp({ httpHeaders: { "X-Day": "{{yesterday}}" } });
    http.commandApprovedHash = await guard.sha256Hex(
      guard.httpApprovalFingerprint(http.httpUrl!, http.httpHeaders!, http.httpJsonPath!),
    );
    expect(await run(http)).toMatchObject({ value: 12.5 });
    expect(host.callsOf("run_http_get")).toEqual([
      { url: `http://127.0.0.1/x?d=${TODAY}`, headers: { "X-Day": "2026-06-15" } },
    ]);
    expect(keysOf(log()[0])).toBe(`id,kpiId,kpiName,source,success,value,${HTTP_DIAG}`);
  });

  // Each stored with the hash of the approval text without headers, as a crafted file would be.
  it.each([
    { stored: ["Bearer X"], sent: null },
    { stored: "XY", sent: null },
    { stored: 5, sent: null },
    { stored: { Authorization: 5 }, sent: null },
    { stored: { Authorization: "Bearer X", "X-Other": null }, sent: null },
    // HTTP does not tell these apart: the approval would list two headers, one is sent.
    { stored: { "X-Key": "a", "x-key": "b" }, sent: null },
    { stored: { AUTHORIZATION: "Bearer X", authorization: "Bearer Y" }, sent: null },
    // A name no object keeps as its own: dropped, it would leave the approval incomplete.
    { stored: JSON.parse('{"__proto__": "x"}') as object, sent: null },
    { stored: JSON.parse('{"Accept": "a", "__proto__": {"b": "c"}}') as object, sent: null },
    { stored: null, sent: {} },
    { stored: {}, sent: {} },
  ])("headers stored as $stored are sent as $sent", async ({ stored, sent }) => {
    host.on("run_http_get", () => httpAnswer({ data: { value: 3 } }));
    const http = { ...(await approvedHttp()), httpHeaders: stored as never };
    const result = await run(http);
    if (sent === null) {
      expect(result).toMatchObject({ skipped: true, error: expect.stringContaining("headers") });
      expect(log()[0]).toMatchObject({ success: false, skipped: true, error: result.error });
      expect(host.callsOf("run_http_get")).toEqual([]);
    } else {
      expect(result).toMatchObject({ value: 3 });
      expect(host.callsOf("run_http_get")).toEqual([{ url: expect.any(String), headers: sent }]);
    }
  });

  type Case = {
    name: string;
    make: () => Promise<KpiDefinition>;
    shell?: () => unknown;
    http?: () => unknown;
    error: string;
    keys: string;
  };
  const cases: Case[] = [
    {
      name: "shell without command",
      make: () => approvedShell("", { command: "" }),
      error: "No command configured",
      keys: FAILED,
    },
    {
      name: "shell not approved",
      make: () => approvedShell("echo 1", { commandApprovedHash: undefined }),
      error: "Command not approved — please confirm in KPI settings",
      keys: SKIPPED,
    },
    {
      name: "shell edited after approval",
      make: async () => ({ ...(await approvedShell("echo 1")), command: "echo 2" }),
      error: "Command changed — please re-approve",
      keys: FAILED,
    },
    {
      name: "shell exit code",
      make: () => approvedShell("x"),
      shell: () => shellOutput("42", 1),
      error: "Exit code 1",
      keys: `id,kpiId,kpiName,source,success,error,${SHELL_DIAG}`,
    },
    {
      name: "shell output with a unit",
      make: () => approvedShell("x"),
      shell: () => shellOutput("42 ms"),
      error: "Output is not a number",
      keys: `id,kpiId,kpiName,source,success,error,${SHELL_DIAG}`,
    },
    {
      name: "shell refused by the host",
      make: () => approvedShell("x"),
      shell: () => {
        throw new Error("spawn: ".padEnd(400, "x"));
      },
      error: "spawn: ".padEnd(300, "x"),
      keys: FAILED,
    },
    {
      name: "HTTP without path",
      make: () => approvedHttp({ httpJsonPath: "" }),
      error: "URL or JSONPath missing",
      keys: FAILED,
    },
    {
      name: "HTTP not approved",
      make: () => approvedHttp({ commandApprovedHash: "" }),
      error: "HTTP config not approved — please confirm in KPI settings",
      keys: SKIPPED,
    },
    {
      name: "HTTP URL edited after approval",
      make: async () => ({ ...(await approvedHttp()), httpUrl: "http://other/" }),
      error: "HTTP config changed — please re-approve",
      keys: FAILED,
    },
    {
      name: "HTTP 404",
      make: () => approvedHttp(),
      http: () => httpAnswer("nope", 404),
      error: "HTTP 404",
      keys: `id,kpiId,kpiName,source,success,error,${HTTP_DIAG}`,
    },
    {
      name: "HTTP answer not JSON",
      make: () => approvedHttp(),
      http: () => httpAnswer("<html>"),
      error: "Response is not valid JSON",
      keys: `id,kpiId,kpiName,source,success,error,${HTTP_DIAG}`,
    },
    {
      name: "HTTP answer cut by the host",
      make: () => approvedHttp({ httpJsonPath: "[0]" }),
      http: () => httpAnswer("[12345]", 200, true),
      error: "Response is not valid JSON",
      keys: `id,kpiId,kpiName,source,success,error,${HTTP_DIAG}`,
    },
    ...[true, null, { a: 1 }, [1]].map((value) => ({
      name: `HTTP path to ${JSON.stringify(value)}`,
      make: () => approvedHttp(),
      http: () => httpAnswer({ data: { value } }),
      error: "JSONPath result not numeric",
      keys: `id,kpiId,kpiName,source,success,error,${HTTP_DIAG}`,
    })),
    {
      name: "connector without connection",
      make: async () => kpi("k", { source: "connector", connectorMetricId: "a.b" }),
      error: "Connector KPI references no metric/connection",
      keys: FAILED,
    },
    {
      name: "connector whose connection was deleted",
      make: async () =>
        kpi("k", { source: "connector", connectorMetricId: "a.b", connectionId: "gone" }),
      error: "Connection not found (deleted?)",
      keys: FAILED,
    },
    {
      name: "unknown source",
      make: async () => kpi("k", { source: "ftp" as never, cronSchedule: "* * * * *" }),
      error: "Unknown source",
      keys: FAILED,
    },
  ];

  it.each(cases)(
    "$name: logs the failure and stores nothing",
    async ({ make, shell, http, error, keys }) => {
      if (shell) host.on("run_shell_command", shell);
      if (http) host.on("run_http_get", http);
      const definition = await make();
      const result = await run(definition);
      expect(result.error).toBe(error);
      expect(result.value).toBeUndefined();
      expect(result.skipped).toBe(keys === SKIPPED ? true : undefined);
      const items = log();
      expect(items).toHaveLength(1);
      expect(keysOf(items[0])).toBe(keys);
      expect(items[0]).toMatchObject({ success: false, error });
      expect(entries()).toEqual([]);
    },
  );

  it("writes nothing for a manual KPI", async () => {
    expect(await run(kpi("k"))).toEqual({
      kpiId: "k",
      kpiName: "k",
      error: "Manual KPI",
    });
    expect(host.has(LOG)).toBe(false);
  });

  it("cuts logged shell output to 4096 characters", async () => {
    host.on("run_shell_command", () => shellOutput("x".repeat(5000), 0, "e".repeat(5000)));
    await run(await approvedShell("x"));
    const [item] = log();
    expect([item.stdout?.length, item.stderr?.length]).toEqual([4096, 4096]);
  });

  it("fails a shell source outside the supported systems after its approval test", async () => {
    await loadPage("windows");
    host.on("run_shell_command", () => shellOutput("1"));
    host.on("run_http_get", () => httpAnswer({ data: { value: 3 } }));
    expect((await run(await approvedShell("echo 1"))).error).toBe(
      "Shell commands are only available on macOS",
    );
    expect((await run(await approvedShell("", { command: "" }))).error).toBe(
      "No command configured",
    );
    expect(host.callsOf("run_shell_command")).toEqual([]);
    expect((await run(await approvedHttp())).value).toBe(3);
  });

  describe("connector", () => {
    const connectorKpi = () =>
      kpi("k", {
        source: "connector",
        connectorMetricId: "plausible.visitors",
        connectionId: "c1",
      });
    beforeEach(() => {
      host.writeJson("zelvanor/connections.json", [
        {
          id: "c1",
          name: "C",
          connectorId: "plausible",
          createdAt: "",
          parameters: {},
          credentialRef: "connection.c1",
        },
      ]);
    });

    it("logs the engine's diagnostics, GET when it names no method", async () => {
      engine.result = {
        ok: true,
        value: 7,
        httpStatus: 200,
        effectiveUrl: "https://x",
        bodySnippet: "{}",
      };
      expect(await run(connectorKpi())).toMatchObject({ value: 7 });
      expect(keysOf(log()[0])).toBe(`id,kpiId,kpiName,source,success,value,${HTTP_DIAG}`);
      expect(log()[0]).toMatchObject({ effectiveMethod: "GET", body: "{}" });
    });

    it("reports a failure without text as an unknown connector error", async () => {
      engine.result = { ok: false, effectiveUrl: "https://x", effectiveMethod: "POST" };
      expect((await run(connectorKpi())).error).toBe("Unknown connector error");
      expect(keysOf(log()[0])).toBe(
        "id,kpiId,kpiName,source,success,error,effectiveUrl,effectiveMethod,durationMs,timestamp",
      );
    });

    it("logs a thrown engine failure without diagnostics", async () => {
      engine.result = new Error("System keyring read failed: locked");
      expect((await run(connectorKpi())).error).toBe("System keyring read failed: locked");
      expect(keysOf(log()[0])).toBe(FAILED);
    });
  });
});

describe("the definition run is the one stored when the run starts", () => {
  const deleted = "The KPI was deleted while it ran; its value was not stored.";

  // The caller holds the approved copy a page showed before the edit was saved.
  it.each([
    {
      name: "an edit that dropped the approval",
      edit: (http: KpiDefinition) => [
        { ...http, httpUrl: "http://127.0.0.1/y", commandApprovedHash: undefined },
      ],
      error: "HTTP config not approved — please confirm in KPI settings",
      keys: SKIPPED,
    },
    {
      name: "a URL changed under the old approval",
      edit: (http: KpiDefinition) => [{ ...http, httpUrl: "http://127.0.0.1/y" }],
      error: "HTTP config changed — please re-approve",
      keys: FAILED,
    },
    { name: "a deletion", edit: () => [], error: deleted, keys: SKIPPED },
  ])("after $name, the caller's approved copy is refused", async ({ edit, error, keys }) => {
    host.on("run_http_get", () => httpAnswer({ data: { value: 3 } }));
    const http = await approvedHttp();
    host.writeJson(KPIS, edit(http));
    const result = await r.runKpiSource(http);
    expect(result).toMatchObject({ kpiId: "k", error });
    expect(host.callsOf("run_http_get")).toEqual([]);
    expect(log().map((item) => [keysOf(item), item.error])).toEqual([[keys, error]]);
    expect(entries()).toEqual([]);
  });

  it("reads it under the run lock: a run queued before an edit runs the edited definition", async () => {
    let answer!: () => void;
    const answered = new Promise<void>((resolve) => (answer = resolve));
    host.on("run_http_get", async () => (await answered, httpAnswer({ data: { value: 5 } })));
    const http = stored(await approvedHttp());
    const first = r.runKpiSource(http);
    await vi.waitFor(() => expect(host.callsOf("run_http_get")).toHaveLength(1));
    const second = r.runKpiSource(http);
    host.writeJson(KPIS, [{ ...http, httpUrl: "http://127.0.0.1/y", commandApprovedHash: "" }]);
    answer();

    expect(await first).toMatchObject({ value: 5 });
    expect(await second).toMatchObject({
      skipped: true,
      error: expect.stringContaining("not approved"),
    });
    expect(host.callsOf("run_http_get")).toHaveLength(1);
    expect(log().map((item) => item.success)).toEqual([false, true]);
  });
});

describe("storing a fetched value", () => {
  // Snapshot KPI, target 100: 100 and more on-track, 90 to 99 at-risk, below off-track.
  const snapshot = (command: string) => approvedShell(command, { target: 100 });
  const alerts = () => (host.has(ALERTS) ? (host.readJson(ALERTS) as Alert[]) : []);

  it.each([
    { previous: null, value: 10, alert: null },
    { previous: 120, value: 95, alert: ["on-track", "at-risk"] },
    { previous: 95, value: 50, alert: ["at-risk", "off-track"] },
    { previous: 50, value: 40, alert: null },
    { previous: 50, value: 120, alert: null },
  ])("after $previous, a fetched $value raises $alert", async ({ previous, value, alert }) => {
    if (previous !== null) writeValue(host, "2026-06-10", "k", previous);
    host.on("run_shell_command", () => shellOutput(String(value)));
    await run(await snapshot("x"));
    expect(alerts().map((a) => [a.previousStatus, a.newStatus])).toEqual(alert ? [alert] : []);
    if (alert)
      expect(alerts()[0]).toMatchObject({
        kpiId: "k",
        kpiName: "Shell KPI",
        value,
        dismissed: false,
      });
  });

  it("rates against today's value when there is one", async () => {
    writeValue(host, "2026-06-10", "k", 50);
    writeValue(host, TODAY, "k", 120, "08:00");
    host.on("run_shell_command", () => shellOutput("95"));
    await run(await snapshot("x"));
    expect(alerts().map((a) => a.previousStatus)).toEqual(["on-track"]);
  });

  it("writes the entry before the success item, and logs a failure when it cannot", async () => {
    host.on("run_shell_command", () => shellOutput("42"));
    host.fail("write_text_file", (path) => path.includes("/entries/"), {
      error: "disk full",
      times: 1,
    });
    const result = await run(await snapshot("x"));
    expect(result).toEqual({ kpiId: "k", kpiName: "Shell KPI", error: "disk full" });
    expect(log().map((item) => [item.success, item.error])).toEqual([[false, "disk full"]]);
    expect(entries()).toEqual([]);
  });

  it("ends a batch when not even the failure can be logged", async () => {
    host.on("run_shell_command", () => shellOutput("42"));
    host.writeJson(KPIS, [await snapshot("x"), { ...(await snapshot("x")), id: "k2" }]);
    host.fail("write_text_file", (path) => path.includes("fetch-log.json"), { error: "read-only" });
    await expect(r.runAllAutoKpis()).rejects.toBe("read-only");
    expect(host.callsOf("run_shell_command")).toHaveLength(1);
  });
});

/**
 * Runs an approved HTTP KPI as stored, doing `meanwhile` while the source's answer is held;
 * `outcome` settles with the run.
 */
async function runWithAnswerHeld(meanwhile: (http: KpiDefinition) => unknown) {
  let answer!: () => void;
  host.on(
    "run_http_get",
    () =>
      new Promise((resolve) => {
        answer = () => resolve(httpAnswer({ data: { value: 5 } }));
      }),
  );
  const http = await approvedHttp();
  host.writeJson(KPIS, [http]);
  const outcome = run(http);
  await vi.waitFor(() => expect(host.callsOf("run_http_get")).toHaveLength(1));
  await meanwhile(http);
  answer();
  return { outcome };
}

describe("a KPI deleted while its run is under way", () => {
  it("stores nothing and logs a skipped item, whichever finishes first", async () => {
    const mutations = await import("../store/mutations");
    const { outcome } = await runWithAnswerHeld(() => mutations.deleteKpi("k"));

    const error = "The KPI was deleted while it ran; its value was not stored.";
    expect(await outcome).toEqual({ kpiId: "k", kpiName: "HTTP KPI", error, skipped: true });
    expect(entries()).toEqual([]);
    expect(host.readJson(KPIS)).toEqual([]);
    expect(log().map((item) => [keysOf(item), item.error])).toEqual([[SKIPPED, error]]);
  });
});

describe("a KPI renamed while its run is under way", () => {
  it.each([
    { name: "a stored value", body: { data: { value: 5 } }, success: true },
    { name: "a failed reading", body: { data: {} }, success: false },
  ])("logs and reports $name under the new name", async ({ body, success }) => {
    let answer!: () => void;
    host.on(
      "run_http_get",
      () => new Promise((resolve) => (answer = () => resolve(httpAnswer(body)))),
    );
    const http = stored(await approvedHttp());
    const running = r.runKpiSource(http);
    await vi.waitFor(() => expect(host.callsOf("run_http_get")).toHaveLength(1));
    host.writeJson(KPIS, [{ ...http, name: "Renamed" }]);
    answer();

    expect(await running).toMatchObject({ kpiName: "Renamed" });
    expect(log().map((item) => [item.kpiName, item.success])).toEqual([["Renamed", success]]);
  });
});

describe("the definitions rewritten in place by another program while a value is stored", () => {
  const changing = {
    en: "kpi-definitions.json is being changed by another program, so nothing was saved. Try again in a moment.",
    de: "kpi-definitions.json wird gerade von einem anderen Programm geändert, daher wurde nichts gespeichert. Versuche es gleich noch einmal.",
  };

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 5, 16, 10));
  });

  /** Runs the KPI while `write` rewrites its definitions, until `write`'s stop. */
  async function runWhileWritten(write: (text: string) => () => void) {
    let stop = () => {};
    const { outcome } = await runWithAnswerHeld((http) => {
      stop = write(JSON.stringify([http], null, 2));
    });
    const result = await runUntilSettled(outcome);
    stop();
    return result;
  }

  it("stores the value when the list is torn for 1500 ms meanwhile", async () => {
    const result = await runWhileWritten((text) => {
      host.writeFile(KPIS, text.slice(0, 40));
      const done = setTimeout(() => host.writeFile(KPIS, text), 1500);
      return () => clearTimeout(done);
    });
    expect(result).toEqual({ kpiId: "k", kpiName: "HTTP KPI", value: 5 });
    expect(entries()).toHaveLength(1);
    expect(log().map((item) => item.success)).toEqual([true]);
  });

  it.each(["en", "de"] as const)(
    "logs the value as failed, with the cause in the user's language (%s), when the list keeps changing",
    async (language) => {
      await (await import("../i18n/i18n")).setLanguage(language);
      (await import("../shell/store-texts")).translateStoreTexts();
      const result = await runWhileWritten((text) => {
        let torn = text.slice(0, 40);
        host.writeFile(KPIS, torn);
        const writer = setInterval(() => host.writeFile(KPIS, (torn += " ")), 300);
        return () => clearInterval(writer);
      });
      expect(result).toEqual({ kpiId: "k", kpiName: "HTTP KPI", error: changing[language] });
      expect(entries()).toEqual([]);
      expect(log().map((item) => [keysOf(item), item.error])).toEqual([
        [FAILED, changing[language]],
      ]);
    },
  );
});

describe("batches", () => {
  it("runs the given automatic KPIs in file order, passing over manual and unknown ids", async () => {
    const seen: string[] = [];
    host.on("run_shell_command", ({ command }) => (seen.push(String(command)), shellOutput("1")));
    host.writeJson(KPIS, [
      await approvedShell("a", { id: "a" }),
      kpi("m"),
      await approvedShell("b", { id: "b" }),
      await approvedShell("c", { id: "c" }),
    ]);
    const results = await r.runAutoKpis(["c", "m", "gone", "a"]);
    expect(results.map((x) => x.kpiId)).toEqual(["a", "c"]);
    expect(seen).toEqual(["a", "c"]);
    expect((await r.runAllAutoKpis()).map((x) => x.kpiId)).toEqual(["a", "b", "c"]);
  });

  it("reads nothing for an empty list", async () => {
    const before = host.calls.length;
    expect(await r.runAutoKpis([])).toEqual([]);
    expect(host.calls.length).toBe(before);
  });
});

describe("runKpiNow", () => {
  it("announces the stored value and returns the KPI's newest item", async () => {
    host.on("run_shell_command", () => shellOutput("5"));
    let entriesAtEvent = -1;
    const onChange = () => (entriesAtEvent = host.list(ENTRIES).length);
    window.addEventListener("kpi-data-changed", onChange);
    const item = await runNow(await approvedShell("x"));
    window.removeEventListener("kpi-data-changed", onChange);
    expect(item).toMatchObject({ kpiId: "k", success: true, value: 5 });
    expect(entriesAtEvent).toBe(1);
  });

  it("never runs one KPI twice at the same time", async () => {
    let running = 0;
    let overlapped = false;
    const releases: (() => void)[] = [];
    host.on("run_shell_command", async () => {
      running += 1;
      overlapped ||= running > 1;
      await new Promise<void>((resolve) => releases.push(resolve));
      running -= 1;
      return shellOutput("1");
    });
    const shell = await approvedShell("x");
    const both = Promise.all([runNow(shell), run(shell)]);
    for (let i = 0; i < 2; i += 1) {
      await vi.waitFor(() => expect(releases.length).toBe(i + 1));
      releases[i]();
    }
    await both;
    expect(overlapped).toBe(false);
    expect(log()).toHaveLength(2);
  });
});
