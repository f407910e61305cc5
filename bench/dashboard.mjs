// Dashboard benchmark: from a navigation to "/" until every card of the generated large
// workspace shows its value and its sparkline, inside the real application, and until the
// cards whose place lies in the window show (the first screen). The floor, measured in the
// same run, is the dashboard's data load alone.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24" \
//     node bench/dashboard.mjs [runs]
import { launch } from "../tests/e2e/harness.mjs";
import { fmt, makeBenchProfile, stats } from "./bench-common.mjs";

const runs = Number(process.argv[2] ?? 11);

/**
 * Runs in the page: leaves for another page, comes back to "/" through the router and
 * waits, frame by frame, until `expected` cards each show a value and a drawn curve. The
 * first screen is the first frame that drew as many of the cards lying in the window (by
 * their place in the page, not the entrance's transform) as the last frame.
 */
const NAVIGATE = `
  const [expected, done] = arguments;
  const go = (path) => {
    history.pushState(null, "", path);
    window.dispatchEvent(new PopStateEvent("popstate"));
  };
  const pageTop = (element) => {
    let top = 0;
    for (let e = element; e; e = e.offsetParent) top += e.offsetTop;
    return top;
  };
  const drawn = () =>
    [...document.querySelectorAll('[data-slot="kpi-card"]')].filter((card) => {
      const value = card.querySelector('[data-slot="kpi-value"]');
      return value && value.textContent && card.querySelector('[data-slot="kpi-sparkline"] svg path');
    });
  go("/reports");
  requestAnimationFrame(() => {
    const started = performance.now();
    go("/");
    const deadline = started + 60000;
    const frames = [];
    const poll = () => {
      const now = performance.now();
      const cards = drawn();
      const inWindow = cards.filter((card) => pageTop(card) - scrollY < innerHeight).length;
      frames.push([now - started, inWindow]);
      if (cards.length === expected) {
        const first = frames.find(([, count]) => count === inWindow)[0];
        return done({ ms: now - started, first, inWindow });
      }
      if (now > deadline) return done({ error: "cards did not show" });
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
      return result;
    };
    const cold = await navigate();
    console.log(
      `first navigation (page code not loaded yet): ${cold.ms.toFixed(0)} ms, ` +
        `its first screen (${cold.inWindow} cards) ${cold.first.toFixed(0)} ms`,
    );
    await navigate(); // warm-up
    const times = [];
    const firstScreen = [];
    const floor = [];
    for (let i = 0; i < runs; i++) {
      const result = await navigate();
      times.push(result.ms);
      firstScreen.push(result.first);
      const load = await driver.executeAsyncScript(LOAD);
      if (load.error) throw new Error(load.error);
      floor.push(load.ms);
    }
    console.log(`navigation to all cards drawn ${fmt(stats(times))}, ${runs} runs`);
    console.log(`navigation to first screen    ${fmt(stats(firstScreen))}, ${runs} runs`);
    console.log(`floor: loadEnrichedKpis alone  ${fmt(stats(floor))}, ${runs} runs`);
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
