// "Save All Entries" of 100 typed values on the entry page, through the button, for the
// generated large workspace, beside the floor: the same 100 writes (`recordEntry`, one after
// the other, as the button makes them) on the same page with its reloads held off.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24" \
//     node bench/save-all.mjs [rounds]
// With ZELVANOR_BIN_B naming a second build, both run at once on copies of the workspace and
// every round measures one after the other, the order alternating: builds measured one after
// the other drift with the machine more than they differ.
// Each round: the floor, then the button (click to the button back, to every row showing its
// new value, to the last bridge reply); beside them the web process's CPU time and the bridge
// calls. Today starts without values, so the first round (a warm-up, the button first) is the
// day's first Save All. Once per build, the bridge calls of one full reload of the page (a
// change announced with nothing written). --spinner=none shows what painting the button's
// spinner costs.
import { readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { appPid, descendants, makeBenchProfile, stats, WATCH_BRIDGE } from "./bench-common.mjs";

const args = process.argv.slice(2);
const rounds = Number(args.find((a) => /^\d+$/.test(a)) ?? 7);
// --spinner=<CSS animation> (e.g. none) replaces the spinners' own while measuring: what
// painting them costs the saving.
const spinner = args.find((a) => a.startsWith("--spinner="))?.slice(10) ?? "";
const builds = [process.env.ZELVANOR_BIN, process.env.ZELVANOR_BIN_B].filter(Boolean);
if (builds.length === 0) throw new Error("ZELVANOR_BIN names no build");
const WARM_UP = 1;
const ROWS = "[data-section=manual] [data-kpi]";
// A run of calls has ended when nothing is in flight and no reply came for this long.
const QUIET_MS = 600;

/** Runs in the page: moves the router to /entry and waits until its 100 rows show. */
const OPEN_ENTRY = `
  const [rows, wanted, done] = arguments;
  history.pushState({}, "", "/entry");
  dispatchEvent(new PopStateEvent("popstate"));
  const deadline = performance.now() + 60000;
  const frame = () => {
    if (document.querySelectorAll(rows).length === wanted) return done({});
    if (performance.now() > deadline) return done({ error: "the entry page did not show" });
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);`;

/** Page script part: waits until the watch has seen its calls end, then ends it. */
const UNTIL_QUIET = `
  const quiet = (started, result) => {
    const check = () => {
      if (watch.sent > 0 && watch.inFlight === 0 && performance.now() - watch.lastReply > ${QUIET_MS}) {
        const seen = watch.stop();
        return done({ ...result(), quietMs: seen.lastReply - started, calls: seen.calls,
          files: seen.files, named: seen.named, error: seen.error });
      }
      setTimeout(check, 50);
    };
    check();
  };`;

/**
 * Runs in the page: the floor. The 100 writes one after the other, with the data-changed
 * event stopped before the page's loaders hear it.
 */
const WRITES_ALONE = `
  const [ids, day, values, done] = arguments;
${WATCH_BRIDGE}${UNTIL_QUIET}
  const hold = (event) => event.stopImmediatePropagation();
  window.addEventListener("kpi-data-changed", hold, true);
  const record = window.__zelvanorTest.recordEntry;
  const started = performance.now();
  (async () => {
    for (const [i, id] of ids.entries()) await record(id, day, values[i]);
  })().then(
    () => {
      const ms = performance.now() - started;
      window.removeEventListener("kpi-data-changed", hold, true);
      quiet(started, () => ({ ms }));
    },
    (error) => done({ error: String(error) }),
  );`;

/** Runs in the page: types the values into the rows' fields, as React hears typing. */
const TYPE = `
  const [values] = arguments;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  for (const row of document.querySelectorAll(${JSON.stringify(ROWS)})) {
    const input = row.querySelector("input");
    setValue.call(input, String(values[row.getAttribute("data-kpi")]));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }`;

const TYPED = `
  const [values] = arguments;
  return [...document.querySelectorAll(${JSON.stringify(ROWS)})].every(
    (row) => row.querySelector("input").value === String(values[row.getAttribute("data-kpi")]));`;

/**
 * Runs in the page: clicks "Save All Entries" and notes, frame by frame, when the button
 * comes back (the saving has ended) and when every row shows its new value as its last.
 */
const SAVE_ALL = `
  const [values, spinner, done] = arguments;
${WATCH_BRIDGE}${UNTIL_QUIET}
  const rows = [...document.querySelectorAll(${JSON.stringify(ROWS)})];
  const buttons = [...document.querySelectorAll("button")].filter((b) =>
    /Save All Entries|Alle Einträge speichern/.test(b.textContent));
  if (buttons.length !== 1) return done({ error: "no single Save All button" });
  const lastShown = (row) => {
    const text = row.querySelector("[data-slot=last-value]")?.textContent ?? "";
    return text.replace(/^[^:]*:\\s*/, "").trim().split(" ")[0];
  };
  const shows = () => rows.every((row) => lastShown(row) === String(values[row.getAttribute("data-kpi")]));
  // Where a user clicks it: in view, so its spinner is painted while the values are saved.
  buttons[0].scrollIntoView({ block: "center" });
  if (spinner) {
    const style = document.createElement("style");
    style.textContent = ".animate-spin { animation: " + spinner + " !important }";
    document.head.append(style);
  }
  let started;
  let busy = false;
  let back;
  let shown;
  const frame = () => {
    const now = performance.now() - started;
    if (buttons[0].disabled) busy = true;
    else if (busy) back ??= now;
    if (back !== undefined && shows()) shown ??= now;
    if (shown !== undefined) return quiet(started, () => ({ back, shown }));
    if (now > 900000) {
      const wrong = rows.filter((row) => lastShown(row) !== String(values[row.getAttribute("data-kpi")]));
      return done({ error: "the values did not show: button back " + back + ", " + wrong.length +
        " rows wrong, e.g. " + wrong.slice(0, 3).map((row) => lastShown(row) + " for " +
        values[row.getAttribute("data-kpi")]).join(", ") });
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(() => {
    started = performance.now();
    buttons[0].click();
    requestAnimationFrame(frame);
  });`;

/** Runs in the page: one reload of the page's data, a change announced with nothing written. */
const RELOAD = `
  const [done] = arguments;
${WATCH_BRIDGE}${UNTIL_QUIET}
  const started = performance.now();
  window.dispatchEvent(new Event("kpi-data-changed"));
  quiet(started, () => ({}));`;

/** CPU time of the web process(es) of the application `pid`, in ms. */
function webCpuMs(pid) {
  let ticks = 0;
  for (const [p, name] of descendants(pid)) {
    if (!name.startsWith("WebKitWebProces")) continue;
    const fields = readFileSync(`/proc/${p}/stat`, "utf8").split(") ")[1].split(" ");
    ticks += Number(fields[11]) + Number(fields[12]);
  }
  return ticks * 10;
}

const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const today = (() => {
  const now = new Date();
  return [now.getFullYear(), now.getMonth() + 1, now.getDate()]
    .map((n) => String(n).padStart(2, "0"))
    .join("-");
})();

const readCalls = (calls) =>
  ["read_text_file", "read_text_files", "read_dir", "exists"].reduce(
    (sum, op) => sum + (calls[`plugin:fs|${op}`] ?? 0),
    0,
  );

async function run(driver, script, ...args) {
  const result = await driver.executeAsyncScript(script, ...args);
  if (result.error) throw new Error(result.error);
  return result;
}

async function open(bin) {
  const { profile, size } = makeBenchProfile();
  // Company-wide KPIs: the entry page then lists all of them in its first scope.
  const definitionsPath = join(profile.dataDir, "zelvanor", "kpi-definitions.json");
  const definitions = JSON.parse(readFileSync(definitionsPath, "utf8"));
  for (const kpi of definitions) kpi.projectId = null;
  writeFileSync(definitionsPath, JSON.stringify(definitions, null, 2));
  // Today's generated values are stamped at noon: before then a value saved now would not be
  // the newest of the day, and no row would show it. Today starts empty instead.
  const entries = join(profile.dataDir, "zelvanor", "entries");
  for (const name of readdirSync(entries))
    if (name.startsWith(`${today}_`)) rmSync(join(entries, name));
  const app = await launch(profile, { bin, windowSize: { x: 0, y: 0, width: 1280, height: 900 } });
  const { driver } = app;
  await driver.manage().setTimeouts({ script: 1_000_000 });
  await driver.wait(() => driver.executeScript("return !!window.__zelvanorTest"), 30_000);
  await run(driver, OPEN_ENTRY, ROWS, size.kpis);
  const ids = definitions.map((kpi) => kpi.id);
  return { bin, profile, app, driver, ids, pid: appPid(profile, bin), results: [], reloads: [] };
}

/**
 * One round on one build: the floor, then the button path. The first round (a warm-up) has
 * them the other way round: its Save All is the day's first, with no value of today yet.
 */
async function round(build, r) {
  const { driver, ids, pid } = build;
  // Values no row shows yet: the floor's and the button's differ, and both from the last round.
  const floorValues = ids.map((_, i) => 100 * (2 * (r % 4)) + i + 1);
  const typed = Object.fromEntries(ids.map((id, i) => [id, 100 * (2 * (r % 4) + 1) + i + 1]));
  const floor = async () => {
    const cpu = webCpuMs(pid);
    const result = await run(driver, WRITES_ALONE, ids, today, floorValues);
    result.cpu = webCpuMs(pid) - cpu;
    if (result.named["projects.json"])
      throw new Error("the page reloaded during the floor: its loaders were not held off");
    return result;
  };
  const save = async () => {
    await driver.executeScript(TYPE, typed);
    await driver.wait(
      () => driver.executeScript(TYPED, typed),
      30_000,
      "the values were not typed",
    );
    const cpu = webCpuMs(pid);
    const result = await run(driver, SAVE_ALL, typed, spinner);
    result.cpu = webCpuMs(pid) - cpu;
    return result;
  };
  if (r === 0) {
    const saved = await save();
    return { save: saved, floor: await floor(), load: loadAverage() };
  }
  return { floor: await floor(), save: await save(), load: loadAverage() };
}

function report(build) {
  const rows = build.results.slice(WARM_UP);
  const med = (pick) => stats(rows.map(pick)).median;
  const range = (pick) => {
    const s = stats(rows.map(pick));
    return `${s.median.toFixed(0)} ms (min ${s.min.toFixed(0)}, max ${s.max.toFixed(0)})`;
  };
  const first = build.results[0].save;
  console.log(`\n${build.bin}: ${rows.length} rounds`);
  console.log(
    `  the day's first Save All (warm-up) every value shows ${first.shown.toFixed(0)} ms, ` +
      `${readCalls(first.calls)} read calls, web process CPU ${first.cpu.toFixed(0)} ms`,
  );
  console.log(`  100 writes alone (floor)          ${range((x) => x.floor.ms)}`);
  console.log(`  Save All: button back             ${range((x) => x.save.back)}`);
  console.log(`  Save All: every value shows       ${range((x) => x.save.shown)}`);
  console.log(`  Save All: last bridge reply       ${range((x) => x.save.quietMs)}`);
  console.log(
    `  every value shows / floor         ${med((x) => x.save.shown / x.floor.ms).toFixed(2)} (median of pairs)`,
  );
  console.log(
    `  web process CPU: floor ${med((x) => x.floor.cpu).toFixed(0)} ms, Save All ${med((x) => x.save.cpu).toFixed(0)} ms (medians)`,
  );
  const last = rows.at(-1);
  const reload = build.reloads.at(-1);
  console.log(
    `  read calls (read_text_file, read_text_files, read_dir, exists), files in batched reads:`,
  );
  for (const [label, x] of [
    ["100 writes alone", last.floor],
    ["Save All", last.save],
    ["one full reload", reload],
  ])
    console.log(
      `    ${label.padEnd(18)} ${String(readCalls(x.calls)).padStart(5)} calls, ${String(x.files).padStart(6)} files; ${JSON.stringify(x.calls)}`,
    );
  console.log(
    `  Save All's read calls beyond the writes' own: ${readCalls(last.save.calls) - readCalls(last.floor.calls)} ` +
      `(one full reload: ${readCalls(reload.calls)})`,
  );
}

async function main() {
  const opened = [];
  try {
    for (const bin of builds) opened.push(await open(bin));
    console.log(`load average at the start: ${loadAverage()}`);
    for (const build of opened) build.reloads.push(await run(build.driver, RELOAD));
    for (let r = 0; r < WARM_UP + rounds; r++) {
      const order = r % 2 === 0 ? opened : [...opened].reverse();
      for (const build of order) {
        const result = await round(build, r);
        build.results.push(result);
        console.log(
          `round ${r}${r < WARM_UP ? " (warm-up)" : ""} ${build.bin}: floor ${result.floor.ms.toFixed(0)} ms, ` +
            `button back ${result.save.back.toFixed(0)} ms, values shown ${result.save.shown.toFixed(0)} ms, ` +
            `quiet ${result.save.quietMs.toFixed(0)} ms; load ${result.load}`,
        );
      }
    }
    for (const build of opened) build.reloads.push(await run(build.driver, RELOAD));
    console.log(`load average at the end: ${loadAverage()}`);
    for (const build of opened) report(build);
    if (opened.length === 2) {
      const [a, b] = opened.map((build) => build.results.slice(WARM_UP));
      const pairs = a.map((x, i) => x.save.shown / b[i].save.shown);
      const cpu = a.map((x, i) => x.save.cpu - b[i].save.cpu);
      console.log(
        `\nA/B, every value shows: ${stats(pairs).median.toFixed(2)} (median of ${pairs.length} pairs; ` +
          `min ${stats(pairs).min.toFixed(2)}, max ${stats(pairs).max.toFixed(2)}); ` +
          `web CPU A-B median ${stats(cpu).median.toFixed(0)} ms`,
      );
    }
  } finally {
    for (const { app, profile } of opened) {
      await app?.quit();
      profile.remove();
    }
  }
}

await main();
