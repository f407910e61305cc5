// Load benchmark: the dashboard's data (loadEnrichedKpis and loadProjectSummaries) for a
// generated large workspace, inside the real application through the real bridge.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/load.mjs [runs]
import { launch, makeHome } from "../tests/e2e/harness.mjs";
import { writeBenchWorkspace } from "./bench-profile.mjs";

const runs = Number(process.argv[2] ?? 21);
const WARM_UP = 3;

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

/** Runs in the page: one listing of the entries folder through the bridge, the floor of a load. */
const LISTING = `
  const [done] = arguments;
  const started = performance.now();
  const message = { cmd: "plugin:fs|read_dir", args: { path: "zelvanor/entries", baseDir: "AppData" } };
  window.webkit.messageHandlers.bridge.postMessage(JSON.stringify(message)).then(
    (reply) => done({ ms: performance.now() - started, names: JSON.parse(reply).length }),
    (error) => done({ error: String(error) }),
  );`;

/** Runs in the page: one load of both with the bridge calls counted by kind. */
const COUNT_CALLS = `
  const [done] = arguments;
  const bridge = window.webkit.messageHandlers.bridge;
  const post = bridge.postMessage;
  const calls = {};
  let files = 0;
  bridge.postMessage = (message) => {
    const { cmd, args } = JSON.parse(message);
    calls[cmd] = (calls[cmd] ?? 0) + 1;
    if (cmd === "plugin:fs|read_text_files") files += args.paths.length;
    return post.call(bridge, message);
  };
  const bench = window.__zelvanorBench;
  Promise.all([bench.loadEnrichedKpis(), bench.loadProjectSummaries()]).then(
    () => done({ calls, files }),
    (error) => done({ error: String(error) }),
  ).finally(() => delete bridge.postMessage);`;

function stats(values) {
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

const fmt = (s) =>
  `median ${s.median.toFixed(1)} ms (min ${s.min.toFixed(1)}, p10 ${s.p10.toFixed(1)}, ` +
  `p90 ${s.p90.toFixed(1)}, max ${s.max.toFixed(1)})`;

async function main() {
  const profile = makeHome();
  let app;
  try {
    const size = writeBenchWorkspace(profile);
    console.log(
      `workspace: ${size.kpis} KPIs in ${size.projects} projects, ${size.days} days, ` +
        `${size.files} entry files`,
    );
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120_000 });
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);

    const measure = async (which) => {
      const result = await driver.executeAsyncScript(MEASURE, which);
      if (result.error) throw new Error(`load failed: ${result.error}`);
      return result;
    };
    const first = await measure("both");
    console.log(
      `check: ${first.kpis} KPIs, ${first.broken} broken, ${first.points} history points, ` +
        `${first.summarised} KPIs in project summaries; first load ${first.ms.toFixed(1)} ms`,
    );
    if (first.kpis !== size.kpis || first.broken !== 0 || first.summarised !== size.kpis) {
      throw new Error("the loaders did not return the generated workspace");
    }
    const counted = await driver.executeAsyncScript(COUNT_CALLS);
    if (counted.error) throw new Error(`load failed: ${counted.error}`);
    console.log(
      `bridge calls of one load of both: ${JSON.stringify(counted.calls)}, ${counted.files} files read`,
    );
    const listing = [];
    for (let i = 0; i < WARM_UP + runs; i++) {
      const result = await driver.executeAsyncScript(LISTING);
      if (result.error) throw new Error(`listing failed: ${result.error}`);
      if (i >= WARM_UP) listing.push(result.ms);
    }
    console.log(`${"listing (read_dir)".padEnd(21)} ${fmt(stats(listing))}, ${runs} runs`);
    for (const which of ["both", "kpis", "summaries"]) {
      for (let i = 0; i < WARM_UP; i++) await measure(which);
      const times = [];
      for (let i = 0; i < runs; i++) times.push((await measure(which)).ms);
      const label = {
        both: "both together",
        kpis: "loadEnrichedKpis",
        summaries: "loadProjectSummaries",
      };
      console.log(`${label[which].padEnd(21)} ${fmt(stats(times))}, ${runs} runs`);
    }
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
