// Fetch log page benchmark: the full log (500 items, each with 4096-character outputs) in the
// real application. Times, in the page, from the route change to the list on screen and from a
// filter choice to the filtered list on screen (its count and its first 60 rows: the page
// mounts the rest as the list is scrolled), beside two floors: reading and parsing the log
// file through the bridge, and 500 bare rows built straight into the DOM.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/logs-page.mjs [runs]
import { By, FRAME, launch } from "../tests/e2e/harness.mjs";
import { benchProfile } from "./bench-profile.mjs";

const runs = Number(process.argv[2] ?? 7);
const ITEMS = 500;
// The page mounts this many rows at once and the rest as the list is scrolled.
const FIRST_ROWS = 60;

/** In the page: the list shows `total` items (its count) with its first screenfuls mounted. */
const SHOWS = `
  const shows = (total) =>
    document.querySelector("[data-testid=logs-count]")?.textContent.startsWith(total + " ") &&
    document.querySelectorAll("[data-slot=log-row]").length === Math.min(total, ${FIRST_ROWS});`;

function fetchLog() {
  const text = (seed) => `${seed} `.repeat(4096).slice(0, 4096);
  return Array.from({ length: ITEMS }, (_, i) => {
    const at = new Date(Date.now() - i * 60_000).toISOString();
    const base = {
      id: `item${String(i).padStart(6, "0")}`,
      kpiId: `k${i % 20}`,
      kpiName: `KPI ${i % 20}`,
    };
    return i % 2 === 0
      ? {
          ...base,
          source: "bash",
          success: true,
          value: i,
          stdout: text("out"),
          stderr: text("err"),
          exitCode: 0,
          effectiveCommand: "echo",
          effectiveShell: "/bin/sh",
          durationMs: 12,
          timestamp: at,
        }
      : {
          ...base,
          source: "http",
          success: false,
          error: "HTTP 500",
          httpStatus: 500,
          body: text("body"),
          effectiveUrl: "http://127.0.0.1/x",
          effectiveMethod: "GET",
          durationMs: 30,
          timestamp: at,
        };
  });
}

/** Runs in the page: goes to a route and waits until `rows` rows are on screen. */
const OPEN = `
  const [path, rows, done] = arguments;
  ${SHOWS}
  const started = performance.now();
  history.pushState({}, "", path);
  dispatchEvent(new PopStateEvent("popstate"));
  const check = () => {
    if (shows(rows)) {
      requestAnimationFrame(() => done({ ms: performance.now() - started }));
    } else requestAnimationFrame(check);
  };
  check();`;

/** Runs in the page: presses an element as a pointer would. */
const PRESS = `
  const init = { bubbles: true, cancelable: true, pointerType: "mouse", button: 0 };
  for (const type of ["pointerdown", "mousedown", "pointerup", "mouseup"]) {
    const Event = type.startsWith("pointer") ? PointerEvent : MouseEvent;
    arguments[0].dispatchEvent(new Event(type, init));
  }
  arguments[0].click();`;

/** Runs in the page: picks an option as a pointer would and waits for `rows` rows on screen. */
const PICK = `
  const [option, rows, done] = arguments;
  ${SHOWS}
  const item = [...document.querySelectorAll("[role=option]")].find((o) => o.textContent === option);
  if (!item) return done({ error: "no option " + option });
  const started = performance.now();
  const init = { bubbles: true, cancelable: true, pointerType: "mouse", button: 0 };
  for (const type of ["pointerdown", "mousedown", "pointerup", "mouseup"]) {
    const Event = type.startsWith("pointer") ? PointerEvent : MouseEvent;
    item.dispatchEvent(new Event(type, init));
  }
  item.click();
  const check = () => {
    if (shows(rows)) {
      requestAnimationFrame(() => done({ ms: performance.now() - started }));
    } else requestAnimationFrame(check);
  };
  check();`;

/** Runs in the page: the floor, the same number of bare rows with the same line texts. */
const FLOOR = `
  const [rows, done] = arguments;
  const started = performance.now();
  const box = document.createElement("div");
  for (let i = 0; i < rows; i++) {
    const row = document.createElement("div");
    row.innerHTML = "<button><div>KPI " + (i % 20) + "</div><div>Value: " + i + "</div><span>BASH</span><span>12 ms</span><span>1 minute ago</span></button>";
    box.appendChild(row);
  }
  document.body.appendChild(box);
  void box.offsetHeight;
  requestAnimationFrame(() => { done({ ms: performance.now() - started }); box.remove(); });`;

/** Runs in the page: the read floor, the log file through the bridge and parsed. */
const READ = `
  const [done] = arguments;
  const started = performance.now();
  const message = { cmd: "plugin:fs|read_text_file", args: { path: "zelvanor/fetch-log.json", baseDir: "AppData" } };
  window.webkit.messageHandlers.bridge.postMessage(JSON.stringify(message)).then(
    (reply) => done({ ms: performance.now() - started, items: JSON.parse(JSON.parse(reply)).length }),
    (error) => done({ error: String(error) }),
  );`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

async function choose(driver, label, option, rows) {
  const trigger = await driver.findElement(By.css(`[role=combobox][aria-label="${label}"]`));
  // Pressed from the page: a closing popup may still lie over the trigger for a moment.
  await driver.executeScript(PRESS, trigger);
  await driver.wait(
    () =>
      driver.executeScript(
        `return [...document.querySelectorAll("[role=option]")].some((o) => o.textContent === arguments[0]);`,
        option,
      ),
    10_000,
  );
  const result = await driver.executeAsyncScript(PICK, option, rows);
  if (result.error) throw new Error(result.error);
  await driver.wait(async () => (await trigger.getAttribute("aria-expanded")) !== "true", 10_000);
  return result.ms;
}

async function main() {
  const log = JSON.stringify(fetchLog(), null, 2);
  const { profile } = benchProfile({ "fetch-log.json": log });
  let app;
  try {
    console.log(`fetch-log.json: ${ITEMS} items, ${(log.length / 1e6).toFixed(1)} MB`);
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 60_000 });
    await driver.wait(async () => (await driver.findElements(By.css(FRAME))).length > 0, 20_000);

    const figures = { read: [], floor: [], open: [], errors: [], all: [], bash: [] };
    for (let i = 0; i < runs; i++) {
      const read = await driver.executeAsyncScript(READ);
      if (read.error || read.items !== ITEMS) throw new Error(`read failed: ${read.error}`);
      figures.read.push(read.ms);
      figures.floor.push((await driver.executeAsyncScript(FLOOR, ITEMS)).ms);
      await driver.executeScript(
        'history.pushState({}, "", "/"); dispatchEvent(new PopStateEvent("popstate"));',
      );
      await driver.wait(
        async () => (await driver.findElements(By.css("[data-slot=log-row]"))).length === 0,
        10_000,
      );
      figures.open.push((await driver.executeAsyncScript(OPEN, "/logs", ITEMS)).ms);
      figures.errors.push(await choose(driver, "All", "Errors", ITEMS / 2));
      figures.all.push(await choose(driver, "All", "All", ITEMS));
      figures.bash.push(await choose(driver, "All sources", "Bash", ITEMS / 2));
      await choose(driver, "All sources", "All sources", ITEMS);
    }
    const line = (label, values) =>
      console.log(
        `${label.padEnd(34)} median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`,
      );
    console.log(`${runs} runs:`);
    line("floor: read and parse the log file", figures.read);
    line("floor: 500 bare rows", figures.floor);
    line("route change to the list shown", figures.open);
    line("filter Errors (250 rows)", figures.errors);
    line("filter back to All (500 rows)", figures.all);
    line("filter Bash (250 rows)", figures.bash);
  } finally {
    await app?.quit();
    profile.remove();
  }
}

await main();
