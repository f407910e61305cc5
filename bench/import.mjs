// Import benchmark: the JSON export of the generated large workspace read back into an empty
// data folder, inside the real application through the real bridge, beside a floor: the same
// entry files written and synced one by one by this process.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/import.mjs [runs]
import { execFileSync } from "node:child_process";
import {
  closeSync,
  fsyncSync,
  mkdirSync,
  openSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { benchProfile } from "./bench-profile.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

const runs = Number(process.argv[2] ?? 3);

/** Runs in the page: exports the workspace once and keeps the text for the imports. */
const EXPORT = `
  const [done] = arguments;
  window.__zelvanorBench.buildJsonExport().then(
    (text) => {
      window.__benchExport = text;
      const doc = JSON.parse(text);
      const entries = Object.values(doc.entriesByDate).reduce((n, list) => n + list.length, 0);
      done({ bytes: text.length, entries });
    },
    (error) => done({ error: String(error) }),
  );`;

/**
 * Runs in the page: points the data root at an empty folder and times one import into it
 * (`applyImport`, which parses the text itself). Before it, a plain `JSON.parse` of the same
 * text, timed on its own: what parsing alone costs, not a part of the import's time.
 */
const IMPORT = `
  const [folder, done] = arguments;
  const bench = window.__zelvanorBench;
  bench.updateConfig({ dataDirectory: folder }).then(async () => {
    bench.resetDataRoot();
    const parseStarted = performance.now();
    JSON.parse(window.__benchExport);
    const parseMs = performance.now() - parseStarted;
    const started = performance.now();
    const result = await bench.applyImport(window.__benchExport, { resolutions: {} });
    done({ ms: performance.now() - started, parseMs, entries: result.importedEntries });
  }).catch((error) => done({ error: String(error) }));`;

/**
 * The floor: the same number of entry files made durable the way the host's batched write does
 * it, by this process: per 1,000 files the temporary files written, one flush of their file
 * system (`sync -f`), the renames, one flush of the folder.
 */
function nativeFloor(folder, count) {
  mkdirSync(folder, { recursive: true });
  const contents = JSON.stringify(
    { kpiId: "kpi0000001", value: 12.5, createdAt: new Date().toISOString() },
    null,
    2,
  );
  const started = performance.now();
  for (let first = 0; first < count; first += 1000) {
    const names = [];
    for (let i = first; i < Math.min(count, first + 1000); i++) {
      const target = join(folder, `2025-01-01_kpi0000001_${i}_1.json`);
      const temp = `${target}.${process.pid}-bench.tmp`;
      writeFileSync(temp, contents);
      names.push([temp, target]);
    }
    execFileSync("sync", ["-f", folder]);
    for (const [temp, target] of names) renameSync(temp, target);
    const dir = openSync(folder, "r");
    fsyncSync(dir);
    closeSync(dir);
  }
  return performance.now() - started;
}

async function main() {
  const { profile, root } = benchProfile();
  let app;
  try {
    const size = generateWorkspace(root);
    console.log(`workspace: ${size.kpis} KPIs, ${size.files} entry files`);
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600_000 });
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);

    const exported = await driver.executeAsyncScript(EXPORT);
    if (exported.error) throw new Error(`export failed: ${exported.error}`);
    console.log(`export: ${(exported.bytes / 1e6).toFixed(1)} MB, ${exported.entries} entries`);

    for (let run = 1; run <= runs; run++) {
      const target = join(profile.dataDir, `import-${run}`);
      const result = await driver.executeAsyncScript(IMPORT, target);
      if (result.error) throw new Error(`import failed: ${result.error}`);
      if (result.entries !== exported.entries) {
        throw new Error(`imported ${result.entries} of ${exported.entries} entries`);
      }
      const floorFolder = join(profile.dataDir, `floor-${run}`);
      const floor = nativeFloor(floorFolder, exported.entries);
      rmSync(floorFolder, { recursive: true, force: true });
      console.log(
        `run ${run}: import ${(result.ms / 1000).toFixed(2)} s ` +
          `(${((result.ms * 1000) / exported.entries).toFixed(0)} µs per entry); ` +
          `a separate JSON.parse of the same text, timed before it and not included: ` +
          `${(result.parseMs / 1000).toFixed(2)} s; ` +
          `floor, the same files made durable by this process: ${(floor / 1000).toFixed(2)} s`,
      );
    }
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
