// Idle benchmark: what the web process spends while the dashboard of the generated large
// workspace sits on screen doing nothing, and the round trip of a small read meanwhile. The
// floor, in the same run, is the same page with its body hidden (nothing painted).
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24" \
//     node bench/idle.mjs [seconds] [--screenshot=<file.png>]
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { launch } from "../tests/e2e/harness.mjs";
import {
  appPid,
  DASHBOARD_SHOWN,
  descendants,
  fmt,
  makeBenchProfile,
  SMALL_READS,
  stats,
} from "./bench-common.mjs";

const args = process.argv.slice(2);
const seconds = Number(args.find((a) => !a.startsWith("--")) ?? 10);
const screenshot = args.find((a) => a.startsWith("--screenshot="))?.slice("--screenshot=".length);
const WINDOWS = 3;
const READS_PER_WINDOW = 21;
const TICKS = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

/** CPU time (user + system) of `pid` so far, in seconds. */
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8")
    .replace(/^.*\) /s, "")
    .split(" ");
  return (Number(fields[11]) + Number(fields[12])) / TICKS;
}

/**
 * Share of one core each process used over `seconds`, while the page does one small read
 * every `seconds / READS_PER_WINDOW` (the reads cost next to nothing themselves).
 */
async function idleWindow(driver, pids) {
  const before = pids.map(cpuSeconds);
  const started = performance.now();
  const gap = (seconds * 1000) / READS_PER_WINDOW;
  const result = await driver.executeAsyncScript(SMALL_READS, READS_PER_WINDOW, gap);
  if (result.error) throw new Error(`read failed: ${result.error}`);
  const wall = (performance.now() - started) / 1000;
  return { cpu: pids.map((pid, i) => (cpuSeconds(pid) - before[i]) / wall), reads: result.times };
}

async function measure(driver, pids, label) {
  const web = [];
  const app = [];
  const reads = [];
  for (let i = 0; i < WINDOWS; i++) {
    const window = await idleWindow(driver, pids);
    app.push(window.cpu[0] * 100);
    web.push(window.cpu[1] * 100);
    reads.push(...window.reads);
  }
  const pct = (values) => values.map((v) => `${v.toFixed(1)}%`).join(", ");
  console.log(`${label}: web process ${pct(web)} of a core; application ${pct(app)}`);
  console.log(`${label}: small read round trip ${fmt(stats(reads))}, ${reads.length} reads`);
}

async function main() {
  const { profile, size } = makeBenchProfile();
  let app;
  try {
    console.log(`workspace: ${size.kpis} KPIs, ${size.files} entry files; windows of ${seconds} s`);
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: (seconds + 60) * 1000 });
    await driver.wait(
      () => driver.executeScript(DASHBOARD_SHOWN, size.kpis),
      60_000,
      "the dashboard did not show every KPI",
    );
    const pid = appPid(profile);
    const web = descendants(pid).filter(([, name]) => name.startsWith("WebKitWebProces"));
    if (web.length !== 1) throw new Error(`expected one web process, found ${web.length}`);
    const pids = [pid, web[0][0]];
    if (screenshot) writeFileSync(screenshot, await driver.takeScreenshot(), "base64");

    await measure(driver, pids, "dashboard shown");
    await driver.executeScript("document.body.style.display = 'none'");
    await measure(driver, pids, "nothing painted (floor)");
    await driver.executeScript("document.body.style.display = ''");
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
