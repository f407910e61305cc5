// "Show more" benchmark: 10 MB of single-line output in the real window, in the KPI editor's
// result panel (a shell test that prints it) and in the fetch log (an item that holds it, as a
// hand-edited or foreign log may). Times, in the page, from the click to the second frame after
// it (the frame that shows the change has been laid out and painted): "Show more", "Next
// part", "Copy all" (the whole 10 MB to the clipboard) and "Show less". The floor, in the same window, is a bare <pre> with the same classes
// given one part's text.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/show-more.mjs [runs]
import { join } from "node:path";
import { writeFileSync } from "node:fs";
import {
  APP_URL,
  button,
  By,
  find,
  FRAME,
  hookValue,
  launch,
  pressWhenReady,
  until,
} from "../tests/e2e/harness.mjs";
import { benchProfile } from "./bench-profile.mjs";

const runs = Number(process.argv[2] ?? 5);
const SIZE = 10 * 1024 * 1024;
const PART = 65_536;

/** Runs in the page: clicks the button with `label` inside `scope` and times two frames. */
const CLICK = `
  const [scope, label, done] = arguments;
  const root = document.querySelector(scope);
  const target = [...root.querySelectorAll("button")].find(
    (b) => b.textContent === label || b.getAttribute("aria-label") === label,
  );
  if (!target) return done({ error: "no button " + label });
  const started = performance.now();
  target.click();
  requestAnimationFrame(() =>
    requestAnimationFrame(() =>
      done({
        ms: performance.now() - started,
        shown: Math.max(...[...root.querySelectorAll("pre")].map((p) => p.textContent.length)),
      }),
    ),
  );`;

/** Runs in the page: the floor, one part's text laid into a bare block beside the page. */
const FLOOR = `
  const [className, length, done] = arguments;
  const pre = document.createElement("pre");
  pre.className = className;
  document.body.append(pre);
  const started = performance.now();
  pre.textContent = "x".repeat(length);
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      const ms = performance.now() - started;
      pre.remove();
      done({ ms });
    }),
  );`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const max = (values) => Math.max(...values);

async function click(driver, scope, label) {
  const result = await driver.executeAsyncScript(CLICK, scope, label);
  if (result.error) throw new Error(result.error);
  return result;
}

async function floor(driver, scope) {
  const className = await driver.executeScript(
    `return document.querySelector(arguments[0] + " pre:last-of-type").className`,
    scope,
  );
  return (await driver.executeAsyncScript(FLOOR, className, PART)).ms;
}

/** "Show more", "Next part", "Show less" in `scope`, `runs` times; the floor in between. */
async function measure(driver, name, scope) {
  const times = { more: [], next: [], copy: [], less: [], floor: [] };
  let shown = 0;
  for (let i = 0; i < runs; i++) {
    const more = await click(driver, scope, "Show more");
    times.more.push(more.ms);
    shown = Math.max(shown, more.shown);
    times.next.push((await click(driver, scope, "Next part")).ms);
    times.copy.push((await click(driver, scope, "Copy all")).ms);
    times.less.push((await click(driver, scope, "Show less")).ms);
    times.floor.push(await floor(driver, scope));
  }
  const line = (key) => `${median(times[key]).toFixed(0)} ms (max ${max(times[key]).toFixed(0)})`;
  console.log(
    `${name}: Show more ${line("more")}, Next part ${line("next")}, Copy all ${line("copy")}, ` +
      `Show less ${line("less")}; ` +
      `most characters shown ${shown.toLocaleString("en")} of ${SIZE.toLocaleString("en")}; ` +
      `floor, a bare block with one part: ${line("floor")}`,
  );
}

async function resultPanel() {
  const { profile } = benchProfile();
  let app;
  try {
    app = await launch(profile, { windowSize: { x: 0, y: 0, width: 1300, height: 1000 } });
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600_000 });
    await find(driver, FRAME);
    const projectId = await hookValue(app, "createProject", "Bench", "");
    await driver.get(`${APP_URL}projects`);
    await pressWhenReady(driver, By.css(`[data-project="${projectId}"] button`));
    await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=bash]"));
    const command = await driver.wait(until.elementLocated(By.css("textarea[aria-label=Bash]")));
    await command.sendKeys(`head -c ${SIZE} /dev/zero | tr '\\0' x`);
    await pressWhenReady(driver, button("Run test"));
    await driver.wait(async () => {
      const shown = await driver.findElements(button("Show more"));
      return shown.length > 0;
    }, 120_000);
    await measure(driver, "result panel", "[data-slot=fetch-result-panel]");
  } finally {
    await app?.quit();
    profile.remove();
  }
}

async function fetchLog() {
  const item = {
    id: "big",
    kpiId: "k",
    kpiName: "Long output",
    source: "bash",
    success: false,
    error: "Output is not a number",
    stdout: "x".repeat(SIZE),
    stderr: "",
    exitCode: 0,
    effectiveCommand: "yes",
    effectiveShell: "/bin/bash --posix -c",
    durationMs: 10,
    timestamp: new Date().toISOString(),
  };
  const { profile, root } = benchProfile();
  writeFileSync(join(root, "fetch-log.json"), JSON.stringify([item]));
  let app;
  try {
    app = await launch(profile, { windowSize: { x: 0, y: 0, width: 1300, height: 1000 } });
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600_000 });
    await driver.get(`${APP_URL}logs`);
    await pressWhenReady(driver, By.css("[data-id=big] button"), 120_000);
    await driver.wait(async () => (await driver.findElements(button("Show more"))).length > 0);
    await measure(driver, "fetch log", "[data-id=big]");
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await resultPanel();
await fetchLog();
