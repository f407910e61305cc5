// What the benchmarks share: a fresh profile holding the generated large workspace, and
// the summary of a series of timings.
import { execFileSync, spawn } from "node:child_process";
import {
  closeSync,
  mkdtempSync,
  openSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  realpathSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { makeHome, removeTree } from "../tests/e2e/harness.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

/**
 * A fresh profile with the large workspace, as a returning user has it: onboarding and tour
 * done (as `makeHome` writes it) and the first start long past, so that no start writes the
 * settings (a write makes the start's loads, started before it ended, be done again).
 */
export function makeBenchProfile(options) {
  const profile = makeHome();
  const folder = join(profile.dataDir, "zelvanor");
  const config = join(folder, "config.json");
  const settings = JSON.parse(readFileSync(config, "utf8"));
  writeFileSync(
    config,
    JSON.stringify({ ...settings, firstLaunchAt: "2025-01-06T09:00:00.000Z" }, null, 2),
  );
  return { profile, size: generateWorkspace(folder, options) };
}

export function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {
    median: at(0.5),
    min: sorted[0],
    max: sorted[sorted.length - 1],
    p10: at(0.1),
    p90: at(0.9),
  };
}

/** `stats` as text, in milliseconds with `digits` decimals. */
export function fmt(s, digits = 1) {
  const ms = (value) => value.toFixed(digits);
  return (
    `median ${ms(s.median)} ms (min ${ms(s.min)}, p10 ${ms(s.p10)}, ` +
    `p90 ${ms(s.p90)}, max ${ms(s.max)})`
  );
}

/** The application's own process (not the web or network process) of `profile`. */
export function appPid(profile, bin = process.env.ZELVANOR_BIN) {
  const binary = realpathSync(bin);
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`).replace(/ \(deleted\)$/, "") !== binary) continue;
      const env = readFileSync(`/proc/${pid}/environ`, "latin1").split("\0");
      if (env.includes(`HOME=${profile.home}`)) return Number(pid);
    } catch {
      /* gone, or not ours */
    }
  }
  throw new Error("application process not found");
}

/** The processes beneath `pid` (its web and network processes), as [pid, name]. */
export function descendants(pid) {
  const parents = new Map();
  for (const p of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, "utf8");
      const [, name, rest] = /^\d+ \((.*)\) (.*)$/s.exec(stat);
      parents.set(Number(p), { ppid: Number(rest.split(" ")[1]), name });
    } catch {
      /* gone */
    }
  }
  const out = [];
  const walk = (parent) => {
    for (const [p, { ppid, name }] of parents) {
      if (ppid !== parent) continue;
      out.push([p, name]);
      walk(p);
    }
  };
  walk(pid);
  return out;
}

/**
 * Memory of one process in MiB, from /proc/<pid>/smaps_rollup: USS (the pages no other process
 * holds), PSS (each shared page divided among its holders) and Private_Dirty (pages it has
 * written and holds alone). USS of a WebKit process tree falls by a third while another one
 * runs (library pages it held alone become shared); Private_Dirty hardly moves.
 */
export function processMemory(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, "m").exec(rollup)?.[1] ?? 0);
  return {
    uss: (kb("Private_Clean") + kb("Private_Dirty")) / 1024,
    pss: kb("Pss") / 1024,
    dirty: kb("Private_Dirty") / 1024,
  };
}

const NO_MEMORY = { uss: 0, pss: 0, dirty: 0 };

export function addMemory(a, b) {
  return { uss: a.uss + b.uss, pss: a.pss + b.pss, dirty: a.dirty + b.dirty };
}

/** The memory of `pid` and, apart, of its web process(es). */
export function memory(pid) {
  const web = descendants(pid)
    .filter(([, name]) => name.startsWith("WebKitWebProces"))
    .reduce((sum, [p]) => addMemory(sum, processMemory(p)), NO_MEMORY);
  return { app: processMemory(pid), web };
}

/** `pid` and every process beneath it (web, network), summed. */
export function treeMemory(pid) {
  return descendants(pid).reduce(
    (sum, [p]) => addMemory(sum, processMemory(p)),
    processMemory(pid),
  );
}

export const fmtMemory = (m) =>
  `USS ${m.uss.toFixed(1)}, PSS ${m.pss.toFixed(1)}, Private_Dirty ${m.dirty.toFixed(1)} MiB`;

/**
 * The floor of memory: the bare WebKitGTK host (bench/bare_host, built beside ZELVANOR_BIN)
 * started on a fresh profile, measured over its process tree one second after its first
 * render, then ended; `meanwhile()` runs while it is up, and its result comes back beside.
 * Whether another WebKit tree runs meanwhile moves USS: say which.
 */
export async function bareHostMemory(meanwhile = async () => undefined) {
  const build = dirname(dirname(realpathSync(process.env.ZELVANOR_BIN)));
  execFileSync("cmake", ["--build", build, "--target", "bench_bare_host"], { stdio: "ignore" });
  const home = mkdtempSync(join(tmpdir(), "zelvanor-bare-"));
  // Its probe's lines reach a file as startup.sh reads them (through a pipe they stay buffered).
  const log = join(home, "out.log");
  const out = openSync(log, "w");
  const child = spawn(join(build, "bench", "bare_host", "bench_bare_host"), [], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, ".local/share"),
      XDG_CACHE_HOME: join(home, ".cache"),
      XDG_CONFIG_HOME: join(home, ".config"),
      ZELVANOR_BENCH_STARTUP: "1",
      NO_AT_BRIDGE: "1",
    },
    stdio: ["ignore", out, out],
  });
  closeSync(out);
  try {
    const deadline = performance.now() + 60_000;
    while (!readFileSync(log, "utf8").includes("first-render")) {
      if (child.exitCode !== null) throw new Error("the bare host ended before it rendered");
      if (performance.now() > deadline) throw new Error("the bare host did not render");
      await new Promise((later) => setTimeout(later, 50));
    }
    await new Promise((later) => setTimeout(later, 1000));
    const bare = treeMemory(child.pid);
    return { bare, meanwhile: await meanwhile() };
  } finally {
    child.kill();
    await new Promise((ended) => (child.exitCode === null ? child.on("exit", ended) : ended()));
    removeTree(home);
  }
}

/**
 * Runs in the page, before a script's own lines: `watch` counts every bridge call the page
 * makes from now on, by command, with the files of each batched read, the single reads by file
 * name, the calls still in flight and when the last reply came. `watch.stop()` ends it, with
 * `error` set when it counted nothing: a watch that cannot see the calls must not pass for a
 * page that makes none. Through the page's hook where the build has one, else (older builds) by
 * replacing the bridge's `postMessage`, which later builds keep fixed.
 */
export const WATCH_BRIDGE = `
  const watch = { calls: {}, sent: 0, files: 0, named: {}, reads: [], inFlight: 0, lastReply: 0 };
  {
    const onCall = (message, reply) => {
      const { cmd, args } = JSON.parse(message);
      watch.sent += 1;
      watch.calls[cmd] = (watch.calls[cmd] ?? 0) + 1;
      if (cmd === "plugin:fs|read_text_files") {
        watch.files += args.paths.length;
        watch.reads.push(message);
      }
      if (cmd === "plugin:fs|read_text_file") {
        const name = String(args.path).split("/").pop();
        watch.named[name] = (watch.named[name] ?? 0) + 1;
      }
      watch.inFlight += 1;
      const settle = () => {
        watch.inFlight -= 1;
        watch.lastReply = performance.now();
      };
      reply.then(settle, settle);
    };
    let unwatch;
    if (window.__zelvanorBench?.watchBridge) {
      unwatch = window.__zelvanorBench.watchBridge(onCall);
    } else {
      const bridge = window.webkit.messageHandlers.bridge;
      const post = bridge.postMessage;
      bridge.postMessage = (message) => {
        const reply = post.call(bridge, message);
        onCall(message, reply);
        return reply;
      };
      if (bridge.postMessage === post) throw new Error("no way to watch the bridge's calls");
      unwatch = () => delete bridge.postMessage;
    }
    watch.stop = () => {
      unwatch();
      if (watch.sent === 0) watch.error = "the bridge watch counted no call";
      return watch;
    };
  }
`;

/** Runs in the page: whether the dashboard shows `expected` cards, each with its value. */
export const DASHBOARD_SHOWN = `
  const [expected] = arguments;
  const cards = document.querySelectorAll('[data-slot="kpi-card"]');
  return location.pathname === "/" && cards.length === expected &&
    [...cards].every((card) => card.querySelector('[data-slot="kpi-value"]')?.textContent);`;

/**
 * Runs in the page: times `count` reads of one small file through the bridge, one after the
 * other, waiting `gap` ms before each when `gap` is given.
 */
export const SMALL_READS = `
  const [count, gap, done] = arguments;
  const bridge = window.webkit.messageHandlers.bridge;
  const message = JSON.stringify({
    cmd: "plugin:fs|read_text_file",
    args: { path: "zelvanor/config.json", baseDir: "AppData" },
  });
  (async () => {
    const times = [];
    for (let i = 0; i < count; i++) {
      if (gap) await new Promise((ok) => setTimeout(ok, gap));
      const started = performance.now();
      await bridge.postMessage(message);
      times.push(performance.now() - started);
    }
    return times;
  })().then((times) => done({ times }), (error) => done({ error: String(error) }));`;
