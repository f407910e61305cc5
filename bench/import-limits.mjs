// Import-limits benchmark: the largest workspaces one import may bring in (the limits in
// ui/store/import-limits.ts: 1,000 projects, 1,000 KPIs, about 200,000 entries, names of 300
// characters) opened in the real application, each case in a start of its own. Reports when
// every dashboard card has drawn its value and sparkline after the start, and how long clicks
// on the dashboard take to answer (from the click to the first frame that shows its result)
// and to finish: folding and unfolding a project's group, opening a KPI's page (its
// placeholder, then its figures), and the way back (the dashboard's placeholder, its groups,
// then all its cards drawn).
// The cases, by default: 1,000 KPIs each in a project of its own (1,000 projects: every limit
// at once), and 1,000 KPIs ten to a project (100 projects). Others: --case=KPIS/PROJECTS/ENTRIES.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24" \
//     node bench/import-limits.mjs [runs] [--case=1000/1000/200000 ...]
import { launch } from "../tests/e2e/harness.mjs";
import { fmt, makeBenchProfile, stats } from "./bench-common.mjs";

const args = process.argv.slice(2);
const runs = Number(args.find((a) => /^\d+$/.test(a)) ?? 5);
const given = args.filter((a) => a.startsWith("--case=")).map((a) => a.slice(7));
const cases = (given.length > 0 ? given : ["1000/1000/200000", "1000/100/200000"]).map((text) => {
  const [kpis, projects, entries] = text.split("/").map(Number);
  if (!(kpis > 0 && projects > 0 && entries > 0 && kpis % projects === 0))
    throw new Error(`--case=${text}: KPIS/PROJECTS/ENTRIES, KPIs a multiple of projects`);
  // The generator adds a second or third value on about one KPI-day in twenty.
  return {
    projects,
    kpisPerProject: kpis / projects,
    days: Math.floor(entries / (kpis * 1.075)),
    nameLength: 300,
  };
});

/** Runs in the page: every helper the timed steps share. */
const HELPERS = `
  const drawn = () =>
    [...document.querySelectorAll('[data-slot="kpi-card"]')].filter((card) => {
      const value = card.querySelector('[data-slot="kpi-value"]');
      return value && value.textContent && card.querySelector('[data-slot="kpi-sparkline"] svg path');
    }).length;
  // Resolves with the time of the first frame at which check() holds, or an error.
  const until = (check, started, limit = 120000, state) => new Promise((resolve) => {
    const poll = () => {
      const now = performance.now();
      if (check()) return resolve({ ms: now - started });
      if (now - started > limit) return resolve({ error: "no answer within " + limit + " ms" + (state ? ": " + state() : "") });
      requestAnimationFrame(poll);
    };
    poll();
  });
`;

/** Every card drawn, timed from the page's own start. */
const ALL_DRAWN = `
  const [expected, done] = arguments;
  ${HELPERS}
  until(() => drawn() === expected, 0, 300000).then(done);`;

/** Folds the group of the middle card and unfolds it again (the button looked up afresh:
 * a reload after the settings write may draw the group anew). */
const TOGGLE = `
  const [done] = arguments;
  ${HELPERS}
  (async () => {
    const cards = document.querySelectorAll('[data-slot="kpi-card"]');
    const id = cards[cards.length >> 1].closest("section[data-group]").dataset.group;
    const button = () => document.querySelector(\`section[data-group="\${id}"] button[aria-expanded]\`);
    let started = performance.now();
    button().click();
    const state = () => id + " " + (button() ? button().getAttribute("aria-expanded") : "gone");
    const fold = await until(() => button()?.getAttribute("aria-expanded") === "false", started, 20000, state);
    started = performance.now();
    button().click();
    const unfold = await until(() => button()?.getAttribute("aria-expanded") === "true", started);
    done({ fold, unfold });
  })();`;

/**
 * Opens the KPI in the middle of the list, then goes back. Each step answers when the page
 * left has made way for the next one (its placeholder while its data loads).
 */
const OPEN_AND_BACK = `
  const [expected, done] = arguments;
  ${HELPERS}
  (async () => {
    const links = document.querySelectorAll('[data-slot="kpi-card-link"]');
    const dashboard = () => document.querySelector('[data-testid="dashboard-page"]');
    let started = performance.now();
    links[links.length >> 1].click();
    const answer = await until(() => location.pathname.startsWith("/kpi/") && !dashboard(), started);
    const open = await until(() => !!document.querySelector('[data-testid="kpi-detail-page"]'), started);
    started = performance.now();
    history.back();
    const backAnswer = await until(
      () => location.pathname === "/" && !document.querySelector('[data-testid="kpi-detail-page"]'),
      started,
    );
    const shown = await until(() => !!dashboard(), started);
    const back = await until(() => drawn() === expected, started);
    done({ answer, open, backAnswer, shown, back });
  })();`;

function value(result, what) {
  if (result.error) throw new Error(`${what}: ${result.error}`);
  return result.ms;
}

async function measure(shape) {
  const generated = performance.now();
  const { profile, size } = makeBenchProfile(shape);
  console.log(
    `\nworkspace: ${size.projects} projects, ${size.kpis} KPIs (names of ${shape.nameLength} ` +
      `characters), ${size.files} entry files, written in ${((performance.now() - generated) / 1000).toFixed(0)} s`,
  );
  let app;
  try {
    app = await launch(profile, { path: "/" });
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 400_000 });
    const start = value(await driver.executeAsyncScript(ALL_DRAWN, size.kpis), "start");
    console.log(
      `start: all ${size.kpis} cards drawn ${start.toFixed(0)} ms after the page's start`,
    );
    const fold = [];
    const unfold = [];
    const answer = [];
    const open = [];
    const backAnswer = [];
    const shown = [];
    const back = [];
    for (let i = 0; i < runs; i++) {
      const toggled = await driver.executeAsyncScript(TOGGLE);
      fold.push(value(toggled.fold, "fold"));
      unfold.push(value(toggled.unfold, "unfold"));
      const visit = await driver.executeAsyncScript(OPEN_AND_BACK, size.kpis);
      answer.push(value(visit.answer, "answer"));
      open.push(value(visit.open, "open"));
      backAnswer.push(value(visit.backAnswer, "back answer"));
      shown.push(value(visit.shown, "dashboard shown"));
      back.push(value(visit.back, "back"));
    }
    console.log(`click to fold a group           ${fmt(stats(fold))}, ${runs} runs`);
    console.log(`click to unfold it              ${fmt(stats(unfold))}, ${runs} runs`);
    console.log(`click on a card to its page     ${fmt(stats(answer))}, ${runs} runs`);
    console.log(`  to the page's figures         ${fmt(stats(open))}, ${runs} runs`);
    console.log(`back to the dashboard           ${fmt(stats(backAnswer))}, ${runs} runs`);
    console.log(`  to its groups shown           ${fmt(stats(shown))}, ${runs} runs`);
    console.log(`  to all cards drawn            ${fmt(stats(back))}, ${runs} runs`);
  } finally {
    await app?.quit();
    profile.remove();
  }
}

for (const shape of cases) await measure(shape);
