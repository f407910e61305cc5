// Dashboard benchmark: from a navigation to "/" until every card of the generated large
// workspace shows its value and its sparkline, inside the real application. The floor,
// measured in the same run, is the dashboard's data load alone.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24" \
//     node bench/dashboard.mjs [runs]
import { launch } from "../tests/e2e/harness.mjs";
import { fmt, makeBenchProfile, stats } from "./bench-common.mjs";

const runs = Number(process.argv[2] ?? 11);

/**
 * Runs in the page: leaves for another page, comes back to "/" through the router and
 * waits, frame by frame, until `expected` cards each show a value and a drawn curve.
 */
const NAVIGATE = `
  const [expected, done] = arguments;
  const go = (path) => {
    history.pushState(null, "", path);
    window.dispatchEvent(new PopStateEvent("popstate"));
  };
  const ready = () => {
    const cards = document.querySelectorAll('[data-slot="kpi-card"]');
    if (cards.length !== expected) return false;
    for (const card of cards) {
      const value = card.querySelector('[data-slot="kpi-value"]');
      if (!value || !value.textContent) return false;
      if (!card.querySelector('[data-slot="kpi-sparkline"] svg path')) return false;
    }
    return true;
  };
  go("/reports");
  requestAnimationFrame(() => {
    const started = performance.now();
    go("/");
    const deadline = started + 60000;
    const poll = () => {
      if (ready()) return done({ ms: performance.now() - started });
      if (performance.now() > deadline) return done({ error: "cards did not show" });
      requestAnimationFrame(poll);
    };
    poll();
  });`;

const LOAD = `
  const [done] = arguments;
  const started = performance.now();
  window.__zelvanorBench.loadEnrichedKpis().then(
    (kpis) => done({ ms: performance.now() - started, kpis: kpis.length }),
    (error) => done({ error: String(error) }),
  );`;

async function main() {
  const { profile, size } = makeBenchProfile();
  let app;
  try {
    console.log(`workspace: ${size.kpis} KPIs, ${size.files} entry files`);
    app = await launch(profile, { path: "/reports" });
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120_000 });
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);

    const navigate = async () => {
      const result = await driver.executeAsyncScript(NAVIGATE, size.kpis);
      if (result.error) throw new Error(result.error);
      return result.ms;
    };
    console.log(`first navigation (page code not loaded yet): ${(await navigate()).toFixed(0)} ms`);
    await navigate(); // warm-up
    const times = [];
    const floor = [];
    for (let i = 0; i < runs; i++) {
      times.push(await navigate());
      const load = await driver.executeAsyncScript(LOAD);
      if (load.error) throw new Error(load.error);
      floor.push(load.ms);
    }
    console.log(`navigation to all cards drawn ${fmt(stats(times))}, ${runs} runs`);
    console.log(`floor: loadEnrichedKpis alone  ${fmt(stats(floor))}, ${runs} runs`);
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
