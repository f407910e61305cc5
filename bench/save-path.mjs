// Save-path benchmark: a value saved (recordEntry) and a KPI edited (updateKpi) on the
// generated large workspace, inside the real application through the real bridge. With
// ZELVANOR_BIN_B, a second build runs at the same time on its own copy of the workspace and
// the rounds alternate between the two (A B, then B A), so the machine's load falls on both.
//   ZELVANOR_BIN=<build>/src/zelvanor [ZELVANOR_BIN_B=<other build>/src/zelvanor] \
//     dbus-run-session -- xvfb-run -a node bench/save-path.mjs [rounds] [--per-round=10]
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { fmt, makeBenchProfile, stats } from "./bench-common.mjs";

const args = process.argv.slice(2);
const rounds = Number(args.find((a) => !a.startsWith("--")) ?? 15);
const perRound = Number(args.find((a) => a.startsWith("--per-round="))?.slice(12) ?? 10);
const WARM_UP_ROUNDS = 2;

/**
 * Runs in the page: `count` times a value for today of one KPI, then an edit of its name,
 * each timed alone; the KPIs taken in turn from `ids`, starting at `first`.
 */
const SAVES = `
  const [ids, first, count, done] = arguments;
  const bench = window.__zelvanorBench;
  const now = new Date();
  const pad = (n) => String(n).padStart(2, "0");
  const today = now.getFullYear() + "-" + pad(now.getMonth() + 1) + "-" + pad(now.getDate());
  (async () => {
    const save = [];
    const edit = [];
    for (let i = 0; i < count; i++) {
      const id = ids[(first + i) % ids.length];
      let started = performance.now();
      await bench.recordEntry(id, today, 40 + ((first + i) % 50));
      save.push(performance.now() - started);
      started = performance.now();
      await bench.updateKpi(id, { name: "Edited " + (first + i) });
      edit.push(performance.now() - started);
    }
    return { save, edit };
  })().then(done, (error) => done({ error: String(error) }));`;

async function open(label, build) {
  const { profile } = makeBenchProfile();
  const root = join(profile.dataDir, "zelvanor");
  const ids = JSON.parse(readFileSync(join(root, "kpi-definitions.json"), "utf8")).map((k) => k.id);
  const app = await launch(profile, { bin: build });
  const { driver } = app;
  await driver.manage().setTimeouts({ script: 600_000 });
  await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 60_000);
  return { label, build, profile, app, ids, save: [], edit: [], done: 0 };
}

async function measure(side, record) {
  const result = await side.app.driver.executeAsyncScript(SAVES, side.ids, side.done, perRound);
  if (result.error) throw new Error(`${side.label}: ${result.error}`);
  side.done += perRound;
  if (!record) return;
  side.save.push(...result.save);
  side.edit.push(...result.edit);
}

async function main() {
  const builds = [["A", process.env.ZELVANOR_BIN]];
  if (process.env.ZELVANOR_BIN_B) builds.push(["B", process.env.ZELVANOR_BIN_B]);
  const sides = [];
  try {
    for (const [label, build] of builds) sides.push(await open(label, build));
    for (let round = 0; round < WARM_UP_ROUNDS + rounds; round++) {
      const order = round % 2 === 0 ? sides : [...sides].reverse();
      for (const side of order) await measure(side, round >= WARM_UP_ROUNDS);
    }
    const medians = {};
    for (const side of sides) {
      const save = stats(side.save);
      const edit = stats(side.edit);
      medians[side.label] = { save: save.median, edit: edit.median };
      console.log(`${side.label} ${side.build}`);
      console.log(`  value saved (${side.save.length}): ${fmt(save)}`);
      console.log(`  KPI edited  (${side.edit.length}): ${fmt(edit)}`);
    }
    if (medians.B) {
      const ratio = (what) => ((medians.A[what] / medians.B[what] - 1) * 100).toFixed(1);
      console.log(`A against B: value saved ${ratio("save")} %, KPI edited ${ratio("edit")} %`);
    }
  } finally {
    for (const side of sides) {
      await side.app.quit();
      side.profile.remove();
    }
  }
}

await main();
