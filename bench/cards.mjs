// The dashboard cards' computations (figures, the period's days, sparkline geometry, dots) over
// the generated workspace's 100 KPIs with 90 days of history, in the system's JavaScriptCore,
// each run in a fresh engine: the first pass has cold code, as the dashboard's first render.
// The floor, in the same runs, is the later passes (warm code).
//   node bench/cards.mjs [runs] [--node] [--raw]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { fmt, stats } from "./bench-common.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const runs = Number(process.argv.find((arg) => /^\d+$/.test(arg)) ?? 15);
const inNode = process.argv.includes("--node");
// Prints each run's own lines too (passes, and any marks added while looking into a stage).
const raw = process.argv.includes("--raw");
const PASSES = 10;
const STAGES = ["cardFigures", "periodSeries", "sparklineGeometry", "dotsPath"];

/** The workspace's KPIs and, per KPI, its latest value of each of the last 90 days. */
function workspaceInput(dir) {
  const root = join(dir, "zelvanor");
  generateWorkspace(root, { days: 90 });
  const kpis = JSON.parse(readFileSync(join(root, "kpi-definitions.json"), "utf8"));
  const latest = new Map();
  for (const name of readdirSync(join(root, "entries")).sort()) {
    const entry = JSON.parse(readFileSync(join(root, "entries", name), "utf8"));
    const key = `${entry.kpiId} ${name.slice(0, 10)}`;
    const held = latest.get(key);
    if (!held || entry.createdAt >= held.createdAt) latest.set(key, entry);
  }
  const histories = {};
  for (const [key, entry] of [...latest].sort(([a], [b]) => (a < b ? -1 : 1))) {
    const [id, date] = key.split(" ");
    (histories[id] ??= []).push({ date, value: entry.value });
  }
  return { kpis, histories };
}

async function bundle(dir) {
  const { build } = await import(
    join(here, "..", "ui", "node_modules", "rolldown", "dist", "index.mjs")
  );
  const out = join(dir, "cards.js");
  await build({
    input: join(here, "cards-entry.ts"),
    output: { file: out, format: "iife" },
    logLevel: "silent",
  });
  return out;
}

function jscRunner() {
  const out = join(here, "..", "build", "bench-jsc-run");
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "javascriptcoregtk-4.1"], {
    encoding: "utf8",
  });
  execFileSync("c++", [
    "-O2",
    "-std=c++20",
    join(here, "jsc-run.cpp"),
    ...flags.trim().split(/\s+/),
    "-o",
    out,
  ]);
  return out;
}

const dir = mkdtempSync(join(tmpdir(), "zelvanor-cards-"));
try {
  const input = workspaceInput(dir);
  const code = readFileSync(await bundle(dir), "utf8");
  const script = join(dir, "run.js");
  const prelude = inNode
    ? "const print = (t) => console.log(t); const now = () => performance.now();\n"
    : "";
  writeFileSync(
    script,
    `${prelude}const INPUT = ${JSON.stringify(input)};\nconst PASSES = ${PASSES};\n${code}`,
  );
  const runner = inNode ? null : jscRunner();
  const cold = STAGES.map(() => []);
  const warm = STAGES.map(() => []);
  const coldTotal = [];
  const warmTotal = [];
  for (let run = 0; run < runs; run += 1) {
    const text = runner
      ? execFileSync(runner, [script], { encoding: "utf8" })
      : execFileSync(process.execPath, [script], { encoding: "utf8" });
    if (raw) process.stdout.write(text);
    const passes = [...text.matchAll(/^pass (\d+) (.*)$/gm)].map((m) =>
      m[2].split(" ").map(Number),
    );
    passes[0].forEach((ms, i) => cold[i].push(ms));
    coldTotal.push(passes[0].reduce((a, b) => a + b, 0));
    const later = passes.slice(PASSES / 2);
    STAGES.forEach((_, i) => warm[i].push(stats(later.map((p) => p[i])).median));
    warmTotal.push(stats(later.map((p) => p.reduce((a, b) => a + b, 0))).median);
  }
  console.log(`${input.kpis.length} KPIs, ${runs} runs in ${inNode ? "node" : "JavaScriptCore"}`);
  STAGES.forEach((stage, i) => {
    console.log(`${stage.padEnd(18)} first pass: ${fmt(stats(cold[i]), 2)}`);
    console.log(`${"".padEnd(18)} warm (floor): ${fmt(stats(warm[i]), 2)}`);
  });
  console.log(`${"all".padEnd(18)} first pass: ${fmt(stats(coldTotal), 2)}`);
  console.log(`${"".padEnd(18)} warm (floor): ${fmt(stats(warmTotal), 2)}`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
