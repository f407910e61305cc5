// Schedule benchmark: 50 shell KPIs on "* * * * *" for 10 minutes in the real application, its
// real scheduler, runner, files and shell, on a clock the benchmark sets in the page: each
// minute's tick comes late in the minute (at :55, then at :58 in a fresh profile), and the clock
// then runs at its real pace, so a pass that takes longer than the rest of the minute ends in
// the next one. Between passes the clock jumps to the next tick. A tick that comes while a pass
// runs is fired all the same, as the page's timer would. Counts the runs of each KPI per minute
// (goal: exactly 1) from a file each run appends its KPI's id to, and how many passes ended in
// the minute after their tick or outlasted the next tick.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/schedule.mjs
import { createHash } from "node:crypto";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { benchProfile } from "./bench-profile.mjs";

const KPIS = 50;
const MINUTES = Number(process.env.BENCH_MINUTES ?? 10);
const SECONDS = (process.env.BENCH_SECONDS ?? "55,58").split(",").map(Number);
const sha256 = (text) => createHash("sha256").update(text, "utf8").digest("hex");

/** Runs in the page once: a settable clock and a way to fire ticks without waiting for them. */
const CLOCK = `
  const Real = window.__benchRealDate ?? Date;
  window.__benchRealDate = Real;
  let offset = 0;
  class BenchDate extends Real {
    constructor(...args) {
      if (args.length === 0) super(Real.now() + offset);
      else super(...args);
    }
    static now() {
      return Real.now() + offset;
    }
  }
  window.Date = BenchDate;
  window.__benchBusy = 0;
  window.__benchSet = (ms) => { offset = ms - Real.now(); };
  window.__benchTick = () => {
    window.__benchBusy += 1;
    window.__zelvanorScheduler.runDueAutoKpis().finally(() => (window.__benchBusy -= 1));
  };`;

const STATE = "return { busy: window.__benchBusy, now: Date.now() }";

async function scenario(second) {
  const { profile, root } = benchProfile();
  const runsFile = join(profile.home, "runs.txt");
  // Created a day ahead of the real clock: the app's own tick at start finds nothing due.
  const createdAt = new Date(Date.now() + 86_400_000).toISOString();
  const kpis = Array.from({ length: KPIS }, (_, i) => {
    const id = `k${String(i).padStart(2, "0")}`;
    const command = `echo ${id} >> ${runsFile}; echo ${i}`;
    return {
      id,
      projectId: null,
      name: `Shell ${i}`,
      unit: "",
      target: 100,
      direction: "up",
      period: "month",
      metricKind: "snapshot",
      source: "bash",
      command,
      commandApprovedHash: sha256(command),
      cronSchedule: "* * * * *",
      createdAt,
    };
  });
  writeFileSync(join(root, "kpi-definitions.json"), JSON.stringify(kpis));
  let app;
  try {
    app = await launch(profile);
    const { driver } = app;
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorScheduler"), 30_000);
    await driver.executeScript(CLOCK);
    const start = new Date(Date.now() + 2 * 86_400_000);
    start.setHours(10, 0, second, 0);
    const counted = () =>
      existsSync(runsFile) ? readFileSync(runsFile, "utf8").split("\n").filter(Boolean) : [];
    const perMinute = [];
    let seen = 0;
    let late = 0;
    let overlapped = 0;
    const take = () => {
      const lines = counted();
      const runs = new Map();
      for (const id of lines.slice(seen)) runs.set(id, (runs.get(id) ?? 0) + 1);
      seen = lines.length;
      return runs;
    };
    for (let minute = 0; minute <= MINUTES; minute++) {
      const tickAt = start.getTime() + minute * 60_000;
      // Until the pass ends or the page's clock reaches the next tick; after the last tick,
      // until its pass ends (the page's own timer may tick in the minute after the measure).
      let state;
      await driver.wait(async () => {
        state = await driver.executeScript(STATE);
        return state.busy === 0 || (minute < MINUTES && state.now >= tickAt);
      }, 600_000);
      if (minute > 0) {
        if (state.busy === 0 && state.now > tickAt - second * 1000) late += 1;
        if (state.busy > 0) overlapped += 1;
        perMinute.push(take());
      }
      if (minute === MINUTES) break;
      if (state.busy === 0) await driver.executeScript(`window.__benchSet(${tickAt})`);
      await driver.executeScript("window.__benchTick()");
    }
    const ids = kpis.map((kpi) => kpi.id);
    const perKpi = ids.map((id) => perMinute.reduce((sum, runs) => sum + (runs.get(id) ?? 0), 0));
    const total = perKpi.reduce((sum, n) => sum + n, 0);
    console.log(
      `ticks at :${second}: ${total} runs of ${KPIS * MINUTES} ` +
        `(${(total / (KPIS * MINUTES)).toFixed(3)} per KPI per minute); ` +
        `per KPI ${Math.min(...perKpi)} to ${Math.max(...perKpi)} runs in ${MINUTES} minutes; ` +
        `passes that ended in the next minute ${late}, ticks that came during a pass ${overlapped}`,
    );
  } finally {
    await app?.quit();
    profile.remove();
  }
}

for (const second of SECONDS) await scenario(second);
