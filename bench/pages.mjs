// Render benchmark of two pages for the generated large workspace, inside the real
// application: the KPI detail page (history table and trend chart) and the entry page with
// all 100 KPIs listed. Beside each, its data load alone, measured in the same run.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/pages.mjs [runs]
// With --first-visit[=ms] each run starts the application, waits until the dashboard shows
// all its cards and then ms more (2000 unless given), and times the page's first visit (its
// code not yet imported by a visit); beside it the second visit in the same run.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, makeHome } from "../tests/e2e/harness.mjs";
import {
  addMemory,
  appPid,
  DASHBOARD_SHOWN,
  fmtMemory,
  memory,
  WATCH_BRIDGE,
} from "./bench-common.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

const options = process.argv.slice(2);
const runs = Number(options.find((option) => /^\d+$/.test(option)) ?? 15);
const firstVisit = options.map((option) => /^--first-visit(?:=(\d+))?$/.exec(option)).find(Boolean);
const settleMs = firstVisit ? Number(firstVisit[1] ?? 2000) : 0;
const WARM_UP = 2;

/**
 * Runs in the page: moves the router to `path` (as a link would) and waits, frame by frame,
 * until each selector of `ready` matches its number of elements; the time is taken at the
 * first frame that shows the finished page. Also noted: the first frame that showed the
 * route's fallback, and the first that showed the page itself (its own placeholder counts).
 */
const RENDER = `
  const [path, ready, loads, done] = arguments;
  const count = (css) => document.querySelectorAll(css).length;
  const check = () => ready.every(([css, wanted]) => count(css) === wanted);
${WATCH_BRIDGE}  const started = performance.now();
  let fallback;
  let page;
  history.pushState({}, "", path);
  dispatchEvent(new PopStateEvent("popstate"));
  const deadline = started + 30000;
  const frame = () => {
    const at = performance.now() - started;
    if (count("[data-slot=route-loading]") > 0) fallback ??= at;
    else if (count("main > *") > 0 && count("[data-testid=dashboard-page]") === 0) page ??= at;
    if (check()) {
      const now = performance.now();
      const { lastReply, error } = watch.stop();
      return done({
        ms: now - started,
        afterData: lastReply > 0 ? now - lastReply : undefined,
        fallback,
        page,
        error: loads ? error : undefined,
      });
    }
    if (performance.now() > deadline)
      return done({ error: "not ready: " + path + " " + JSON.stringify(ready.map(([css]) => count(css))) });
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);`;

/** Runs in the page: one call of a bench hook, timed. */
const LOAD = `
  const [name, args, done] = arguments;
${WATCH_BRIDGE}  const started = performance.now();
  window.__zelvanorBench[name](...args).then(
    () => {
      const now = performance.now();
      const { lastReply, error } = watch.stop();
      done({ ms: now - started, afterData: now - lastReply, floor: true, error });
    },
    (error) => done({ error: String(error) }),
  );`;

// A path without a page: the page area empties, so each visit mounts the page afresh.
const AWAY = {
  path: "/bench-away",
  loads: false,
  ready: [
    ["[data-testid=kpi-detail-page], [data-testid=entry-page], [data-slot=page-skeleton]", 0],
  ],
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted.at(-1) };
}

const fmt = ({ median, min, max }) =>
  `median ${median.toFixed(1)} ms (min ${min.toFixed(1)}, max ${max.toFixed(1)})`;

async function main() {
  const profile = makeHome();
  let app;
  const close = async () => {
    await app?.quit();
    app = undefined;
  };
  try {
    const root = join(profile.dataDir, "zelvanor");
    mkdirSync(root, { recursive: true });
    writeFileSync(
      join(root, "config.json"),
      JSON.stringify({ version: "1.0.8", onboardingCompleted: true, tourCompleted: true }),
    );
    const size = generateWorkspace(root);
    // Company-wide KPIs: the entry page then lists all of them in its first scope.
    const definitionsPath = join(root, "kpi-definitions.json");
    const definitions = JSON.parse(readFileSync(definitionsPath, "utf8"));
    for (const kpi of definitions) kpi.projectId = null;
    writeFileSync(definitionsPath, JSON.stringify(definitions, null, 2));
    console.log(`workspace: ${size.kpis} KPIs, ${size.days} days, ${size.files} entry files`);

    // Opens the application on the dashboard; for a first visit, waits until it shows all
    // its cards and then settleMs more, as a user would look at it before going on.
    const open = async () => {
      app = await launch(profile, { windowSize: { x: 0, y: 0, width: 1280, height: 900 } });
      const { driver } = app;
      await driver.manage().setTimeouts({ script: 120_000 });
      await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);
      if (firstVisit) {
        await driver.wait(() => driver.executeScript(DASHBOARD_SHOWN, size.kpis), 60_000);
        await new Promise((settled) => setTimeout(settled, settleMs));
      }
      return driver;
    };

    let afterData = [];
    let floorAfter = [];
    const run = async (script, ...args) => {
      const result = await app.driver.executeAsyncScript(script, ...args);
      if (result.error) throw new Error(result.error);
      if (typeof result.afterData === "number")
        (result.floor ? floorAfter : afterData).push(result.afterData);
      return result;
    };
    const kpiId = definitions[1].id;
    const now = new Date();
    const today = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
      .map((n) => String(n).padStart(2, "0"))
      .join("-");
    const pages = [
      {
        label: "KPI detail (90 rows + chart)",
        path: `/kpi/${kpiId}`,
        ready: [
          ["[data-slot=history-table] tbody tr", 90],
          ["[data-slot=trend-chart] path.recharts-area-curve", 2],
        ],
        loads: true,
        floor: ["loadKpiPageData", [kpiId, today]],
      },
      {
        label: "entry page (100 KPIs)",
        path: "/entry",
        ready: [["[data-section=manual] [data-kpi]", 100]],
        loads: true,
        floor: ["loadEntryPageData", [today]],
      },
    ];
    if (firstVisit) {
      // A start first: the host then remembers the large folders, as for a returning user.
      await open();
      await close();
      console.log(`first visits, ${settleMs} ms after the dashboard showed all cards`);
    } else {
      await open();
    }
    for (const page of pages) {
      const render = [];
      afterData = [];
      floorAfter = [];
      const floor = [];
      const fallback = [];
      const shown = [];
      const uss = [];
      for (let i = 0; i < (firstVisit ? 0 : WARM_UP) + runs; i++) {
        if (firstVisit) {
          await open();
          const { app: host, web } = memory(appPid(profile));
          uss.push(addMemory(host, web));
          const first = await run(RENDER, page.path, page.ready, page.loads);
          render.push(first.ms);
          if (typeof first.fallback === "number") fallback.push(first.fallback);
          if (typeof first.page === "number") shown.push(first.page);
          // The floor: the second visit, its code loaded.
          await run(RENDER, AWAY.path, AWAY.ready, AWAY.loads);
          floor.push((await run(RENDER, page.path, page.ready, page.loads)).ms);
          await close();
          continue;
        }
        await run(RENDER, AWAY.path, AWAY.ready, AWAY.loads);
        const { ms } = await run(RENDER, page.path, page.ready, page.loads);
        const load = (await run(LOAD, ...page.floor)).ms;
        if (i >= WARM_UP) {
          render.push(ms);
          floor.push(load);
        }
      }
      if (firstVisit) {
        console.log(`${page.label.padEnd(30)} first visit ${fmt(median(render))}`);
        console.log(`${"".padEnd(30)} second visit ${fmt(median(floor))}`);
        console.log(
          `${"".padEnd(30)} route's fallback shown in ${fallback.length} of ${runs}` +
            (fallback.length ? `, from ${fmt(median(fallback))}` : ""),
        );
        console.log(`${"".padEnd(30)} page (or its placeholder) from ${fmt(median(shown))}`);
        const mid = (key) => median(uss.map((m) => m[key])).median;
        console.log(
          `${"".padEnd(30)} the application and its web process as the visit starts, alone, ` +
            `medians: ${fmtMemory({ uss: mid("uss"), pss: mid("pss"), dirty: mid("dirty") })}`,
        );
        continue;
      }
      console.log(`${page.label.padEnd(30)} render ${fmt(median(render))}`);
      console.log(`${"".padEnd(30)} its loaders alone ${fmt(median(floor))}`);
      console.log(
        `${"".padEnd(30)} page work after the last bridge reply ${fmt(median(afterData))}`,
      );
      console.log(
        `${"".padEnd(30)} loaders' work after their last reply ${fmt(median(floorAfter))}`,
      );
    }
  } finally {
    await close();
    profile.remove();
  }
}

await main();
