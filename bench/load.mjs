// Load benchmark: the dashboard's data (loadEnrichedKpis and loadProjectSummaries) for a
// generated large workspace, inside the real application through the real bridge.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a \
//     node bench/load.mjs [runs] [--days=730[,180,1460]] [--interleaved]
// With --interleaved, the workspaces of all the --days given are open at once and each run
// loads both in every one of them in turn: only their load times, compared with each other.
// Workspaces measured one after the other drift with the machine's load more than they differ.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "../tests/e2e/harness.mjs";
import {
  addMemory,
  appPid,
  bareHostMemory,
  DASHBOARD_SHOWN,
  fmt,
  fmtMemory,
  makeBenchProfile,
  memory,
  stats,
  WATCH_BRIDGE,
} from "./bench-common.mjs";

const args = process.argv.slice(2);
const runs = Number(args.find((a) => !a.startsWith("--")) ?? 21);
const dayCounts = (args.find((a) => a.startsWith("--days="))?.slice(7) ?? "730")
  .split(",")
  .map(Number);
const interleaved = args.includes("--interleaved");
const WARM_UP = 3;
const MEMORY_LOADS = 80;
// The host reads a batch on up to this many threads; the floor uses as many.
const READ_THREADS = Math.min(8, availableParallelism());

/** Runs in the page: times one load and checks that it gave the whole workspace. */
const MEASURE = `
  const [which, done] = arguments;
  const bench = window.__zelvanorBench;
  const started = performance.now();
  const loads = [];
  if (which !== "summaries") loads.push(bench.loadEnrichedKpis());
  if (which !== "kpis") loads.push(bench.loadProjectSummaries());
  Promise.all(loads).then(
    (results) => {
      const ms = performance.now() - started;
      const kpis = which === "summaries" ? [] : results[0];
      const summaries = which === "kpis" ? [] : results[results.length - 1];
      done({
        ms,
        kpis: kpis.length,
        broken: kpis.filter((k) => k.status === "broken").length,
        points: kpis.reduce((sum, k) => sum + k.history.length, 0),
        summarised: summaries.reduce((sum, s) => sum + s.kpiCount, 0),
      });
    },
    (error) => done({ error: String(error) }),
  );`;

/**
 * Runs in the page: one listing of the entries folder through the bridge, the floor of a load;
 * with more arguments (the start's check for day files of older versions), a narrower one.
 */
const LISTING = `
  const [more, done] = arguments;
  const started = performance.now();
  const args = { path: "zelvanor/entries", baseDir: "AppData", ...more };
  const message = { cmd: "plugin:fs|read_dir", args };
  window.webkit.messageHandlers.bridge.postMessage(JSON.stringify(message)).then(
    (reply) => done({ ms: performance.now() - started, names: JSON.parse(reply).length }),
    (error) => done({ error: String(error) }),
  );`;

/** The listing the start makes to find day files of older versions (ui/store/entry-names.ts). */
const DAY_FILE_CHECK = {
  namesOnly: true,
  match: "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9].json",
};

/** Runs in the page: one load of both with the bridge calls counted by kind. */
const COUNT_CALLS = `
  const [done] = arguments;
${WATCH_BRIDGE}
  const bench = window.__zelvanorBench;
  Promise.all([bench.loadEnrichedKpis(), bench.loadProjectSummaries()]).then(
    () => {
      const { calls, files, reads, error } = watch.stop();
      done({ calls, files, reads, error });
    },
    (error) => done({ error: String(error) }),
  );`;

/** Runs in the page: the read part of a load alone: its read_text_files calls, sent at once. */
const READ_PART = `
  const [reads, done] = arguments;
  const bridge = window.webkit.messageHandlers.bridge;
  const started = performance.now();
  Promise.all(reads.map((message) => bridge.postMessage(message))).then(
    () => done({ ms: performance.now() - started }),
    (error) => done({ error: String(error) }),
  );`;

const fmtBoth = (m) =>
  `application ${fmtMemory(m.app)}; web process ${fmtMemory(m.web)}; ` +
  `together ${fmtMemory(addMemory(m.app, m.web))}`;

/** Builds the native read floor once. */
function nativeReader() {
  const out = join(dirname(fileURLToPath(import.meta.url)), "..", "build", "bench-native-read");
  const source = join(dirname(fileURLToPath(import.meta.url)), "native-read.cpp");
  execFileSync("c++", ["-O2", "-std=c++20", "-pthread", source, "-o", out]);
  return out;
}

/**
 * Builds the file service's own batch read (bench/host_read) in the build beside ZELVANOR_BIN:
 * the host's part of the read, without the bridge. Null when that build cannot make it.
 */
function hostReader() {
  const build = dirname(dirname(process.env.ZELVANOR_BIN ?? ""));
  try {
    execFileSync("cmake", ["--build", build, "--target", "bench_host_read"], { stdio: "ignore" });
  } catch {
    console.log(`(no host read: cannot build bench_host_read in ${build})`);
    return null;
  }
  return join(build, "bench", "host_read", "bench_host_read");
}

/** Node reading and parsing the same files one after the other: the floor of a whole load. */
function nodeReadAndParse(paths) {
  const started = performance.now();
  let parsed = 0;
  for (const path of paths) {
    try {
      if (JSON.parse(readFileSync(path, "utf8")) !== null) parsed += 1;
    } catch {
      /* counts as no value, as in the page */
    }
  }
  if (parsed === 0) throw new Error("node read no files");
  return performance.now() - started;
}

/** One timed load in the page; fails unless it gave the whole generated workspace. */
async function measureLoad(driver, which, size) {
  const result = await driver.executeAsyncScript(MEASURE, which);
  if (result.error) throw new Error(`load failed: ${result.error}`);
  const whole =
    result.broken === 0 &&
    (which === "summaries" || result.kpis === size.kpis) &&
    (which === "kpis" || result.summarised === size.kpis);
  if (!whole) throw new Error("the loaders did not return the generated workspace");
  return result;
}

async function main(days, reader, hostBin) {
  const { profile, size } = makeBenchProfile({ days });
  let app;
  try {
    console.log(
      `workspace: ${size.kpis} KPIs in ${size.projects} projects, ${size.days} days, ` +
        `${size.files} entry files`,
    );
    // The floor of memory, in the state the application is measured in first: no other
    // WebKit process tree of this bench running (other users' may be).
    const { bare: bareAlone } = await bareHostMemory();
    console.log(`bare host alone: ${fmtMemory(bareAlone)}`);
    const launched = performance.now();
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120_000 });
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);
    const pid = appPid(profile);
    const idle = memory(pid);
    console.log(`as the page is up (alone): ${fmtBoth(idle)}`);
    const shown = () => driver.executeScript(DASHBOARD_SHOWN, size.kpis);
    await driver.wait(shown, 60_000, "the dashboard did not show every KPI");
    const dashboard = memory(pid);
    console.log(
      `with the dashboard shown (${((performance.now() - launched) / 1000).toFixed(1)} s ` +
        `after the launch, alone): ${fmtBoth(dashboard)}`,
    );
    // Both trees side by side: each one's USS falls as library pages become shared.
    const beside = await bareHostMemory(async () => memory(pid));
    console.log(`bare host beside the application: ${fmtMemory(beside.bare)}`);
    console.log(`application beside the bare host: ${fmtBoth(beside.meanwhile)}`);

    const measure = (which) => measureLoad(driver, which, size);
    const first = await measure("both");
    console.log(
      `check: ${first.kpis} KPIs, ${first.broken} broken, ${first.points} history points, ` +
        `${first.summarised} KPIs in project summaries; first load ${first.ms.toFixed(1)} ms`,
    );
    const counted = await driver.executeAsyncScript(COUNT_CALLS);
    if (counted.error) throw new Error(`load failed: ${counted.error}`);
    if (counted.files === 0 || counted.reads.length === 0)
      throw new Error(`the load read no files: ${JSON.stringify(counted.calls)}`);
    console.log(
      `bridge calls of one load of both: ${JSON.stringify(counted.calls)}, ${counted.files} files read`,
    );
    // Memory after many loads: the application against its value as the page was up, the web
    // process against its value with the dashboard shown.
    for (let i = 0; i < MEMORY_LOADS; i++) await measure("both");
    await new Promise((resolve) => setTimeout(resolve, 1000));
    if (!(await shown())) throw new Error("the dashboard is no longer shown");
    const after = memory(pid);
    console.log(`after ${MEMORY_LOADS} loads: ${fmtBoth(after)}`);
    // WebKit keeps the script context that carries the bridge's replies (and the reply texts
    // in it, until its collector runs) until 10 s after its last use.
    await new Promise((resolve) => setTimeout(resolve, 12_000));
    const settled = memory(pid);
    console.log(`12 s later: ${fmtBoth(settled)}`);
    console.log(
      `application USS: +${(after.app.uss - idle.app.uss).toFixed(1)} MiB since the page was up ` +
        `(+${(settled.app.uss - idle.app.uss).toFixed(1)} MiB 12 s later); web process USS: ` +
        `${(after.web.uss - dashboard.web.uss).toFixed(1)} MiB since the dashboard showed`,
    );
    // The read part of a load beside a native read of the same files on as many threads.
    const paths = counted.reads.flatMap((message) =>
      JSON.parse(message).args.paths.map((p) => (p.startsWith("/") ? p : join(profile.dataDir, p))),
    );
    // Each timing sits beside its floor taken just before it, so a change in the machine's
    // load shifts both; the ratios are the medians of those pairs.
    const input = paths.join("\n");
    const nativeRead = () =>
      Number(
        execFileSync(reader, [String(READ_THREADS), "1"], { input })
          .toString()
          .trim(),
      );
    // The host's own part: the same batches read at once through the file service, no bridge.
    const batch = String(JSON.parse(counted.reads[0]).args.paths.length);
    const hostRead = () =>
      Number(execFileSync(hostBin, [profile.dataDir, "1", batch], { input }).toString().trim());
    const floor = [];
    const readPart = [];
    const readRatios = [];
    const hostPart = [];
    const hostRatios = [];
    for (let i = 0; i < WARM_UP + runs; i++) {
      const native = nativeRead();
      const host = hostBin ? hostRead() : 0;
      const result = await driver.executeAsyncScript(READ_PART, counted.reads);
      if (result.error) throw new Error(`read failed: ${result.error}`);
      if (i < WARM_UP) continue;
      floor.push(native);
      readPart.push(result.ms);
      readRatios.push(result.ms / native);
      hostPart.push(host);
      hostRatios.push(host / native);
    }
    const listing = [];
    const dayFiles = [];
    let dayFileNames = 0;
    for (let i = 0; i < WARM_UP + runs; i++) {
      const result = await driver.executeAsyncScript(LISTING, {});
      const check = await driver.executeAsyncScript(LISTING, DAY_FILE_CHECK);
      if (result.error || check.error)
        throw new Error(`listing failed: ${result.error ?? check.error}`);
      if (i < WARM_UP) continue;
      listing.push(result.ms);
      dayFiles.push(check.ms);
      dayFileNames = check.names;
    }
    console.log(`${"listing (read_dir)".padEnd(21)} ${fmt(stats(listing))}, ${runs} runs`);
    console.log(
      `${"day-file check".padEnd(21)} ${fmt(stats(dayFiles))}, ${runs} runs, ${dayFileNames} names`,
    );
    const read = stats(readPart);
    const native = stats(floor);
    console.log(`${"read part of a load".padEnd(21)} ${fmt(read)}, ${runs} runs`);
    console.log(`${"native read (floor)".padEnd(21)} ${fmt(native)}, ${READ_THREADS} threads`);
    const readRatio = stats(readRatios).median;
    console.log(`read part / native floor: ${readRatio.toFixed(2)} (median of pairs)`);
    const hostRatio = hostBin ? stats(hostRatios).median : NaN;
    if (hostBin) {
      console.log(`${"host read (no bridge)".padEnd(21)} ${fmt(stats(hostPart))}, ${runs} runs`);
      console.log(`host read / native floor: ${hostRatio.toFixed(2)} (median of pairs)`);
    }
    const label = {
      both: "both together",
      kpis: "loadEnrichedKpis",
      summaries: "loadProjectSummaries",
    };
    const nodeFloor = [];
    const loadRatios = [];
    let bothMedian = 0;
    for (const which of ["both", "kpis", "summaries"]) {
      for (let i = 0; i < WARM_UP; i++) await measure(which);
      const times = [];
      for (let i = 0; i < runs; i++) {
        const node = which === "both" ? nodeReadAndParse(paths) : 0;
        const { ms } = await measure(which);
        times.push(ms);
        if (which !== "both") continue;
        nodeFloor.push(node);
        loadRatios.push(ms / node);
      }
      console.log(`${label[which].padEnd(21)} ${fmt(stats(times))}, ${runs} runs`);
      if (which === "both") bothMedian = stats(times).median;
    }
    const node = stats(nodeFloor);
    const loadRatio = stats(loadRatios).median;
    console.log(`${"node read and parse".padEnd(21)} ${fmt(node)}, the same files`);
    console.log(`both together / node floor: ${loadRatio.toFixed(2)} (median of pairs)`);
    // The dashboard's status dots pulse without end, and their painting shares the web
    // process's main thread with the replies: the same loads with nothing painted.
    await driver.executeScript("document.body.style.display = 'none'");
    const unpainted = [];
    const unpaintedRatios = [];
    for (let i = 0; i < WARM_UP + runs; i++) {
      const floorMs = nodeReadAndParse(paths);
      const { ms } = await measure("both");
      if (i < WARM_UP) continue;
      unpainted.push(ms);
      unpaintedRatios.push(ms / floorMs);
    }
    await driver.executeScript("document.body.style.display = ''");
    const hidden = stats(unpainted);
    const hiddenRatio = stats(unpaintedRatios).median;
    console.log(`${"both, nothing painted".padEnd(21)} ${fmt(hidden)}, ${runs} runs`);
    console.log(`both, nothing painted / node floor: ${hiddenRatio.toFixed(2)} (median of pairs)`);
    return {
      days,
      files: size.files,
      both: bothMedian,
      node: node.median,
      loadRatio,
      hidden: hidden.median,
      hiddenRatio,
      read: read.median,
      floor: native.median,
      readRatio,
      host: hostBin ? stats(hostPart).median : NaN,
      hostRatio,
      memory: [
        bareAlone,
        addMemory(dashboard.app, dashboard.web),
        beside.bare,
        addMemory(beside.meanwhile.app, beside.meanwhile.web),
        addMemory(after.app, after.web),
      ],
    };
  } finally {
    await app?.quit();
    profile.remove();
  }
}

/** Loads of both in every workspace in turn; the medians and how far they lie apart. */
async function compareInterleaved() {
  const opened = [];
  try {
    for (const days of dayCounts) {
      const { profile, size } = makeBenchProfile({ days });
      const entry = { days, size, profile, app: null, times: [] };
      opened.push(entry);
      entry.app = await launch(profile);
      const { driver } = entry.app;
      await driver.manage().setTimeouts({ script: 120_000 });
      await driver.wait(() => driver.executeScript(DASHBOARD_SHOWN, size.kpis), 60_000);
    }
    const spreads = [];
    for (let i = 0; i < WARM_UP + runs; i++) {
      const round = [];
      for (const entry of opened) {
        const result = await measureLoad(entry.app.driver, "both", entry.size);
        round.push(result.ms);
        if (i >= WARM_UP) entry.times.push(result.ms);
      }
      if (i >= WARM_UP) spreads.push(Math.max(...round) / Math.min(...round));
    }
    console.log(`\nboth loaders, the workspaces in turn, ${runs} runs:`);
    for (const { days, size, times } of opened)
      console.log(
        `${String(days).padStart(4)} days, ${size.files} entry files: ${fmt(stats(times))}`,
      );
    const medians = opened.map(({ times }) => stats(times).median);
    console.log(
      `slowest median / fastest: ${(Math.max(...medians) / Math.min(...medians)).toFixed(2)}; ` +
        `slowest / fastest within a run: median ${stats(spreads).median.toFixed(2)}`,
    );
  } finally {
    for (const { app, profile } of opened) {
      await app?.quit();
      profile.remove();
    }
  }
}

/** Each workspace in its own start, one after the other: every figure beside its floor. */
async function compareInSequence() {
  const reader = nativeReader();
  const hostBin = hostReader();
  const results = [];
  for (const days of dayCounts) {
    console.log(`\n== ${days} days of history`);
    results.push(await main(days, reader, hostBin));
  }
  console.log(
    "\ndays  entry files  both loaders  ratio  nothing painted  ratio  node floor" +
      "  read part  native floor  ratio  host read  ratio",
  );
  const cell = (value, width) => value.toFixed(1).padStart(width);
  for (const r of results) {
    console.log(
      `${String(r.days).padStart(4)}  ${String(r.files).padStart(11)}  ` +
        `${cell(r.both, 9)} ms  ${r.loadRatio.toFixed(2).padStart(5)}  ` +
        `${cell(r.hidden, 12)} ms  ${r.hiddenRatio.toFixed(2).padStart(5)}  ` +
        `${cell(r.node, 7)} ms  ${cell(r.read, 6)} ms  ${cell(r.floor, 9)} ms  ` +
        `${r.readRatio.toFixed(2).padStart(5)}  ${cell(r.host, 8)} ms  ` +
        `${r.hostRatio.toFixed(2).padStart(5)}`,
    );
  }
  console.log(
    "\ndays  MiB (USS / PSS / Private_Dirty): bare host alone, app+web shown alone, " +
      "bare host beside the app, app+web beside the bare host, app+web after the loads",
  );
  for (const r of results) {
    const cells = r.memory.map((m) => [m.uss, m.pss, m.dirty].map((v) => v.toFixed(0)).join("/"));
    console.log(`${String(r.days).padStart(4)}  ${cells.join(", ")}`);
  }
}

await (interleaved ? compareInterleaved() : compareInSequence());
