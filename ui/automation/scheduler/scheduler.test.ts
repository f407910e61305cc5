import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi, writeValue } from "../../testing/workspace-fixtures";
import type { FetchLogItem, KpiDefinition } from "../../store/types";

const KPIS = "zelvanor/kpi-definitions.json";
const LOG = "zelvanor/fetch-log.json";
const CONFIG = "zelvanor/config.json";
const REMINDER = "zelvanor/reminder-settings.json";
const EXPORTS = "zelvanor/daily-export";

let host: FakeHost;
let s: typeof import("./scheduler");
let toasts: typeof import("../../shell/toast");
let sha256Hex: (text: string) => Promise<string>;
let notifications: unknown[];

async function loadPage(os = "linux", keep?: FakeHost) {
  window.__zelvanorOs = { type: os, locale: null };
  const loaded = await freshPage(async () => {
    await (await import("../../i18n/i18n")).initI18n("en");
    return {
      scheduler: await import("./scheduler"),
      toast: await import("../../shell/toast"),
      guard: await import("../source-guard"),
    };
  }, keep);
  host = loaded.host;
  ({ scheduler: s, toast: toasts } = loaded.page);
  sha256Hex = loaded.page.guard.sha256Hex;
  host.writeJson(CONFIG, { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.mkdirs("zelvanor/entries");
  notifications = [];
  host.on("plugin:notification|is_permission_granted", () => true);
  host.on("plugin:notification|notify", (args) => void notifications.push(args));
  host.on("run_shell_command", ({ command }) => ({
    stdout: command === "fail" ? "oops" : "7",
    stderr: "",
    code: 0,
    effectiveShell: "/bin/sh",
    effectiveCommand: String(command),
  }));
}

const setNow = (d: number, h: number, m = 0) => vi.setSystemTime(new Date(2026, 5, d, h, m));
const log = () => (host.has(LOG) ? (host.readJson(LOG) as FetchLogItem[]) : []);

async function shell(id: string, command: string, fields: Partial<KpiDefinition> = {}) {
  return kpi(id, {
    name: id.toUpperCase(),
    source: "bash",
    command,
    commandApprovedHash: await sha256Hex(command),
    cronSchedule: "0 9 * * *",
    createdAt: new Date(2026, 5, 1, 8).toISOString(),
    ...fields,
  });
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  setNow(16, 9, 0);
  vi.spyOn(console, "log").mockImplementation(() => {});
  await loadPage();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("automatic fetch", () => {
  it("runs the due KPIs once, toasts failures but not skipped runs, and announces the batch", async () => {
    host.writeJson(KPIS, [
      await shell("due", "echo"),
      await shell("failing", "fail"),
      await shell("unapproved", "echo", { commandApprovedHash: undefined }),
      await shell("later", "echo", {
        cronSchedule: "0 10 * * *",
        createdAt: new Date(2026, 5, 16, 8, 30).toISOString(),
      }),
      await shell("unscheduled", "echo", { cronSchedule: "" }),
      kpi("manual", { cronSchedule: "* * * * *" }),
    ]);
    let announced = 0;
    const onChange = () => (announced += 1);
    window.addEventListener("kpi-data-changed", onChange);
    await s.runDueAutoKpis();
    window.removeEventListener("kpi-data-changed", onChange);

    expect(
      log()
        .map((i) => [i.kpiId, i.success, i.skipped ?? false])
        .reverse(),
    ).toEqual([
      ["due", true, false],
      ["failing", false, false],
      ["unapproved", false, true],
    ]);
    expect(announced).toBe(4); // three log items and the batch
    const shown = toasts.getToasts();
    expect(shown.map((t) => [t.title, t.description])).toEqual([
      ["Auto-KPI failed", "FAILING: Output is not a number"],
    ]);
    expect(shown[0].action?.label).toBe("View details");

    // Every run moved its anchor: nothing is due again in the same minute.
    await s.runDueAutoKpis();
    expect(log()).toHaveLength(3);
  });

  it("does nothing on a system without automation", async () => {
    await loadPage("windows");
    host.writeJson(KPIS, [await shell("due", "echo")]);
    await s.runDueAutoKpis();
    expect(host.has(LOG)).toBe(false);
  });

  it("starts no second pass while one runs", async () => {
    host.writeJson(KPIS, [await shell("due", "echo")]);
    const gate = host.hold("read_text_file", (path) => path.endsWith("kpi-definitions.json"));
    const first = s.runDueAutoKpis();
    await gate.reached;
    await s.runDueAutoKpis();
    gate.release();
    await first;
    expect(log()).toHaveLength(1);
  });
});

describe("one run per occurrence", () => {
  type Case = {
    name: string;
    /** id → schedule; every KPI is created long before the first tick. */
    kpis: Record<string, string>;
    ticks: Date[];
    /** How long a run takes on the fake clock, by KPI and the minute it starts in. */
    runMs?: (id: string, minute: number) => number;
    /** Before the tick of this index, other KPIs' runs push every item of these out of the log. */
    evictBefore?: number;
    /** Before the tick of this index, the application is closed and started again. */
    restartBefore?: number;
    runs: Record<string, number>;
  };
  const at = (h: number, m: number, s: number) => new Date(2026, 5, 16, h, m, s);
  const ticks = (h: number, from: number, count: number, second: number) =>
    Array.from({ length: count }, (_, i) => at(h, from + i, second));
  const EVERY = "* * * * *";

  const cases: Case[] = [
    {
      name: "ticks at :55 whose runs end in the next minute",
      kpis: { a: EVERY, b: EVERY, c: EVERY, d: EVERY, e: EVERY },
      ticks: ticks(9, 0, 10, 55),
      runMs: () => 3_000,
      runs: { a: 10, b: 10, c: 10, d: 10, e: 10 },
    },
    {
      name: "a pass that outlasts the next tick",
      kpis: { a: EVERY, b: EVERY, c: EVERY, d: EVERY },
      ticks: ticks(9, 0, 10, 55),
      runMs: (id, minute) => (id === "a" && minute === 2 ? 70_000 : 1_000),
      runs: { a: 10, b: 10, c: 10, d: 10 },
    },
    {
      name: "a daily KPI whose items left the log",
      kpis: { daily: "0 3 * * *", a: EVERY, b: EVERY },
      ticks: ticks(3, 0, 10, 55),
      runMs: () => 2_000,
      evictBefore: 5,
      runs: { daily: 1, a: 10, b: 10 },
    },
    {
      name: "a clock jump forward past the daily time",
      kpis: { noon: "0 12 * * *", a: EVERY },
      ticks: [at(9, 0, 55), at(9, 1, 55), at(15, 0, 55), at(15, 1, 55)],
      // Created long ago: the first tick catches up the noon of the day before.
      runs: { noon: 2, a: 4 },
    },
    {
      name: "a clock set back by an hour",
      kpis: { nine: "0 9 * * *", a: EVERY },
      ticks: [at(10, 0, 55), at(10, 1, 55), at(9, 0, 55), at(9, 1, 55), at(9, 2, 55)],
      // The tick at the jump runs nothing; the KPI goes on at its next minute, not at 10:02.
      runs: { nine: 1, a: 4 },
    },
    {
      name: "a restart after hours closed",
      kpis: { noon: "0 12 * * *", a: EVERY },
      ticks: [at(9, 0, 55), at(13, 30, 55), at(13, 31, 55)],
      restartBefore: 1,
      runs: { noon: 2, a: 3 },
    },
  ];

  it.each(cases)(
    "$name",
    async ({ kpis, ticks: instants, runMs, evictBefore, restartBefore, runs }) => {
      const definitions = [];
      for (const [id, schedule] of Object.entries(kpis)) {
        definitions.push(await shell(id, `echo ${id}`, { cronSchedule: schedule }));
      }
      host.writeJson(KPIS, definitions);
      const counted: Record<string, number> = {};
      let next = 0;
      const passes: Promise<void>[] = [];
      const tick = () => {
        vi.setSystemTime(instants[next]);
        next += 1;
        passes.push(s.runDueAutoKpis());
      };
      const answer = ({ command }: Record<string, unknown>) => {
        const id = String(command).replace("echo ", "");
        counted[id] = (counted[id] ?? 0) + 1;
        const end = Date.now() + (runMs?.(id, new Date().getMinutes()) ?? 500);
        // The interval keeps ticking while a run takes its time.
        while (next < instants.length && instants[next].getTime() > Date.now()) {
          if (instants[next].getTime() > end) break;
          tick();
        }
        vi.setSystemTime(end);
        return {
          stdout: "7",
          stderr: "",
          code: 0,
          effectiveShell: "/bin/sh",
          effectiveCommand: "",
        };
      };
      host.on("run_shell_command", answer);
      while (next < instants.length) {
        if (next === restartBefore) {
          await loadPage("linux", host);
          host.on("run_shell_command", answer);
        }
        if (next === evictBefore) {
          const others = Array.from({ length: 500 }, (_, i) => ({
            ...log()[0],
            id: `other-${i}`,
            kpiId: "other",
          }));
          host.writeJson(LOG, others);
        }
        tick();
        while (passes.length > 0) await passes.shift();
      }
      expect(counted).toEqual(runs);
    },
  );

  it("counts a run by hand as serving its occurrence, and keeps unknown keys of the file", async () => {
    const STATE = "zelvanor/schedule-state.json";
    host.writeJson(KPIS, [await shell("a", "echo a", { cronSchedule: EVERY })]);
    host.writeJson(STATE, { a: { servedAt: "2026-06-16T06:00:00.000Z", note: "x" }, b: [1] });
    vi.setSystemTime(at(9, 1, 20));
    const runner = await import("../runner");
    await runner.runKpiNow((host.readJson(KPIS) as KpiDefinition[])[0]);
    vi.setSystemTime(at(9, 1, 55));
    await s.runDueAutoKpis();
    expect(log()).toHaveLength(1);
    // A member this build cannot read stays; one of a KPI that is gone would be dropped.
    expect(host.readJson(STATE)).toEqual({
      a: { servedAt: at(9, 1, 20).toISOString(), note: "x" },
      b: [1],
    });
  });
});

describe("daily reminder", () => {
  type Case = {
    name: string;
    settings: object | null;
    manual?: boolean;
    valueToday?: boolean;
    granted?: boolean;
    sent: boolean;
  };
  const on = { enabled: true, time: "09:00", onlyIfMissing: true };
  const cases: Case[] = [
    { name: "off by default", settings: null, manual: true, sent: false },
    { name: "another minute", settings: { ...on, time: "09:01" }, manual: true, sent: false },
    { name: "no manual KPI", settings: on, manual: false, sent: false },
    { name: "a manual value today", settings: on, manual: true, valueToday: true, sent: false },
    { name: "nothing entered", settings: on, manual: true, sent: true },
    {
      name: "whatever was entered",
      settings: { ...on, onlyIfMissing: false },
      valueToday: true,
      sent: true,
    },
    { name: "permission refused", settings: on, manual: true, granted: false, sent: false },
  ];

  it.each(cases)(
    "$name: sent $sent",
    async ({ settings, manual, valueToday, granted = true, sent }) => {
      if (settings) host.writeJson(REMINDER, settings);
      host.writeJson(KPIS, manual ? [kpi("m")] : [await shell("auto", "echo")]);
      if (valueToday) writeValue(host, "2026-06-16", manual ? "m" : "auto", 1);
      host.on("plugin:notification|is_permission_granted", () => granted);
      host.on("plugin:notification|request_permission", () => (granted ? "granted" : "denied"));
      await s.checkDailyReminder();
      expect(notifications).toEqual(
        sent ? [{ title: "Zelvanor", body: "You haven't recorded today's KPIs yet." }] : [],
      );
    },
  );

  it("sends once per minute, and again for a later time the same day", async () => {
    host.writeJson(REMINDER, { ...on, onlyIfMissing: false });
    await Promise.all([s.checkDailyReminder(), s.checkDailyReminder()]);
    await s.checkDailyReminder();
    expect(notifications).toHaveLength(1);
    setNow(16, 9, 5);
    host.writeJson(REMINDER, { ...on, onlyIfMissing: false, time: "09:05" });
    await s.checkDailyReminder();
    expect(notifications).toHaveLength(2);
  });
});

describe("daily export", () => {
  const config = (fields: object) =>
    host.writeJson(CONFIG, {
      firstLaunchAt: "2026-01-01T00:00:00.000Z",
      autoExportEnabled: true,
      ...fields,
    });
  const exported = () => (host.has(EXPORTS) ? host.list(EXPORTS) : []);

  it("exports at the first tick after its time, once a day, after refreshing the KPIs", async () => {
    setNow(16, 20);
    config({ autoExportTime: "18:00", autoExportFormat: "json" });
    host.writeJson(KPIS, [await shell("auto", "echo", { cronSchedule: "" })]);
    await Promise.all([s.checkDailyAutoExport(), s.checkDailyAutoExport()]);
    await s.checkDailyAutoExport();
    expect(exported()).toEqual(["zelvanor-export-2026-06-16.json"]);
    expect(log().map((i) => i.kpiId)).toEqual(["auto"]);
    expect(host.readJson(CONFIG)).toMatchObject({ lastAutoExportDate: "2026-06-16" });
  });

  it.each([
    ["before its time", "18:00", 17, 59],
    ["with an unreadable time", "", 23, 0],
    ["with a time without minutes", "18", 23, 0],
  ])("does not export %s", async (_, time, h, m) => {
    setNow(16, h, m);
    config({ autoExportTime: time });
    await s.checkDailyAutoExport();
    expect(exported()).toEqual([]);
  });

  it("does not retry a failed export in the same page life", async () => {
    setNow(16, 19);
    config({});
    host.fail("write_text_file", (path) => path.includes("daily-export"), { error: "disk full" });
    vi.spyOn(console, "error").mockImplementation(() => {});
    await s.checkDailyAutoExport();
    expect(host.readJson(CONFIG)).toMatchObject({ lastAutoExportError: "disk full" });
    host.clearFaults();
    await s.checkDailyAutoExport();
    expect(exported()).toEqual([]);
  });
});

describe("startScheduler", () => {
  it("ticks at once and then every minute, however often it is called", async () => {
    vi.useRealTimers();
    vi.useFakeTimers({ toFake: ["setInterval", "Date"] });
    setNow(16, 9, 0);
    const info = vi.spyOn(console, "log").mockImplementation(() => {});
    host.writeJson(KPIS, [await shell("minutely", "echo", { cronSchedule: "* * * * *" })]);
    s.startScheduler();
    s.startScheduler();
    await vi.waitFor(() => expect(log()).toHaveLength(1));
    setNow(16, 9, 1);
    vi.advanceTimersByTime(60_000);
    await vi.waitFor(() => expect(log()).toHaveLength(2));
    expect(
      info.mock.calls.filter(([line]) => String(line).startsWith("[Scheduler] Starting")),
    ).toHaveLength(1);
  });
});
