// What the benchmarks share: a fresh profile holding the generated large workspace, and
// the summary of a series of timings.
import { readdirSync, readFileSync, readlinkSync, realpathSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome } from "../tests/e2e/harness.mjs";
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
export function appPid(profile) {
  const binary = realpathSync(process.env.ZELVANOR_BIN);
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

/** USS of the application and of its web process(es), in MiB. */
export function memory(pid) {
  const web = descendants(pid)
    .filter(([, name]) => name.startsWith("WebKitWebProces"))
    .reduce((sum, [p]) => sum + ussMiB(p), 0);
  return { app: ussMiB(pid), web };
}

/** Unique set size in MiB: the pages only this process holds. */
function ussMiB(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, "m").exec(rollup)?.[1] ?? 0);
  return (kb("Private_Clean") + kb("Private_Dirty")) / 1024;
}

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
