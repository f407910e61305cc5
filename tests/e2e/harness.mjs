// End-to-end harness: the real executable under WebKitWebDriver. Every journey gets a
// fresh HOME, so nothing leaks between journeys, and a restart inside one keeps its files.
import { deepStrictEqual } from "node:assert/strict";
import { execFile, execFileSync, spawn } from "node:child_process";
import { after, before } from "node:test";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { isDeepStrictEqual, promisify } from "node:util";

const here = fileURLToPath(new URL(".", import.meta.url));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const require = createRequire(resolve(here, "../../ui/package.json"));
export const selenium = require("selenium-webdriver");
const { Builder, By, until } = selenium;
export { By, until };

export const APP_URL = "zelvanor://localhost/";
const binary = resolve(
  process.env.ZELVANOR_BIN ?? resolve(here, "../../build/release/src/zelvanor"),
);

function freePort() {
  return new Promise((ok, fail) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => ok(port));
    });
    server.on("error", fail);
  });
}

async function waitForDriver(url, child) {
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const res = await fetch(`${url}/status`);
      if (res.ok) return;
    } catch {
      /* not up yet */
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

/**
 * A fresh profile: HOME and the XDG folders under one temporary directory. Its first run is
 * behind it (onboarding and tour done), so the first-run dialog does not cover the page;
 * `firstRun: true` leaves the settings file out.
 */
export function makeHome({ firstRun = false } = {}) {
  const home = mkdtempSync(join(tmpdir(), "zelvanor-e2e-"));
  const dataDir = join(home, ".local/share/com.harbenquistol.zelvanor");
  if (!firstRun) {
    mkdirSync(join(dataDir, "zelvanor"), { recursive: true });
    const settled = { onboardingCompleted: true, tourCompleted: true };
    writeFileSync(join(dataDir, "zelvanor", "config.json"), JSON.stringify(settled, null, 2));
  }
  return {
    home,
    dataDir,
    env: {
      HOME: home,
      XDG_DATA_HOME: join(home, ".local/share"),
      XDG_CONFIG_HOME: join(home, ".config"),
      XDG_CACHE_HOME: join(home, ".cache"),
      XDG_STATE_HOME: join(home, ".local/state"),
    },
    remove: () => removeTree(home),
  };
}

const removalPause = new Int32Array(new SharedArrayBuffer(4));

/**
 * Removes `path` and all below it. WebKit's helper processes may still write their storage
 * there for a moment after the application has ended, and node's own retries only try the
 * emptied folder again, never what was written into it meanwhile: each try removes it all
 * again, until the deadline.
 */
export function removeTree(path, ms = 20_000) {
  const deadline = Date.now() + ms;
  for (;;) {
    try {
      rmSync(path, { recursive: true, force: true });
      return;
    } catch (error) {
      if (!["ENOTEMPTY", "EBUSY"].includes(error.code) || Date.now() >= deadline) throw error;
      Atomics.wait(removalPause, 0, 0, 100);
    }
  }
}

/**
 * Points `profile` at the data folder `folder`, with `granted` (the folder itself or one above
 * it) picked in a dialog before, as the settings' data-folder card leaves them; `settings` are
 * merged into the settings file.
 */
export function useDataFolder(profile, folder, { granted = folder, settings = {} } = {}) {
  const state = join(profile.env.XDG_STATE_HOME, "com.harbenquistol.zelvanor");
  mkdirSync(state, { recursive: true });
  writeFileSync(
    join(state, "persisted-scope.json"),
    JSON.stringify({ picks: [{ path: granted, kind: "tree" }] }),
  );
  const config = join(profile.dataDir, "zelvanor", "config.json");
  const stored = JSON.parse(readFileSync(config, "utf8"));
  writeFileSync(config, JSON.stringify({ ...stored, ...settings, dataDirectory: folder }));
}

// Starting or ending a session takes seconds on a loaded machine; this only stops a hang.
const SESSION_DEADLINE_MS = 90_000;

/** `promise`, or a failure with the text `explain()` gives once `ms` have passed. */
function withDeadline(promise, ms, explain) {
  let timer;
  const expired = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(explain())), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

/** Starts the application (`bin`: another build) for `profile` and opens the page. */
export async function launch(profile, { path = "/", windowSize, bin = binary } = {}) {
  const port = await freePort();
  // No accessibility bus: one left over from an earlier journey would stall the next start.
  const env = { ...process.env, NO_AT_BRIDGE: "1", GTK_A11Y: "none", ...profile.env };
  const child = spawn("WebKitWebDriver", [`--port=${port}`], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let log = "";
  child.stderr.on("data", (d) => (log += d));
  // The application's standard error reaches us through WebKitWebDriver's: keep it where the
  // sanitizer run looks for reports (GCC's UBSan writes there whatever its log_path says).
  const keepLog = () => {
    const dir = process.env.ZELVANOR_APP_LOGS;
    if (dir) writeFileSync(join(dir, `driver-${child.pid}.log`), log);
  };
  child.on("exit", keepLog);
  const url = `http://127.0.0.1:${port}`;
  await waitForDriver(url, child);
  // WebKitWebDriver waits for ever on an application that ended before it connected: a
  // deadline turns that into a failure that shows what the application said.
  const driver = await withDeadline(
    new Builder()
      .usingServer(url)
      .withCapabilities({
        browserName: "Zelvanor",
        "webkitgtk:browserOptions": { binary: resolve(bin), args: ["--automation"] },
      })
      .build(),
    SESSION_DEADLINE_MS,
    () => {
      child.kill();
      return `no WebDriver session within ${SESSION_DEADLINE_MS} ms:\n${log}`;
    },
  );
  // WebKitWebDriver answers a search with "stale element" when a match leaves the page while
  // the search runs (a toast that times out, a list that re-renders), and with "no such frame"
  // when the document unloads under it (a reload); searching again is the answer a user would
  // get a moment later.
  const findElements = driver.findElements.bind(driver);
  const passing = new Set(["StaleElementReferenceError", "NoSuchFrameError"]);
  driver.findElements = async (...args) => {
    for (let attempt = 1; ; attempt++) {
      try {
        return await findElements(...args);
      } catch (error) {
        if (!passing.has(error?.name) || attempt >= 5) throw error;
        if (error.name === "NoSuchFrameError") await pause(50);
      }
    }
  };
  if (windowSize) await driver.manage().window().setRect(windowSize);
  await driver.get(new URL(path, APP_URL).href);
  const app = {
    driver,
    log: () => log,
    /** Process id of this journey's WebKitWebDriver; the application runs beneath it. */
    driverPid: child.pid,
    /**
     * Calls a host command through the page's real bridge; resolves {ok, value} or {ok: false,
     * error} with the failure's text, and its `code` (and `folder`) where the host gives one.
     */
    invoke: (cmd, args = {}) =>
      driver.executeAsyncScript(
        `const [cmd, args, done] = arguments;
         const failed = (e) => {
           const text = e instanceof Error ? e.message : String(e);
           try {
             const { message, code, folder } = JSON.parse(text);
             if (typeof message === "string") {
               return { ok: false, error: message, ...(code ? { code } : {}), ...(folder ? { folder } : {}) };
             }
           } catch {}
           return { ok: false, error: text };
         };
         window.webkit.messageHandlers.bridge.postMessage(JSON.stringify({ cmd, args }))
           .then((v) => done({ ok: true, value: v === "" || v == null ? null : JSON.parse(v) }),
                 (e) => done(failed(e)));`,
        cmd,
        args,
      ),
    async quit() {
      try {
        await withDeadline(
          driver.quit(),
          SESSION_DEADLINE_MS,
          () => `the session did not end within ${SESSION_DEADLINE_MS} ms:\n${log}`,
        );
      } finally {
        child.kill();
        keepLog();
      }
    },
  };
  return app;
}

/** The frame's first element once React has rendered it; the document's still skeleton of the
 * frame (`start-skeleton`), shown before any script runs, is not the page. */
export const FRAME = '#root > :not([data-slot="start-skeleton"])';

/** Waits for an element and returns it. */
export async function find(driver, css, timeout = 10000) {
  return driver.wait(until.elementLocated(By.css(css)), timeout);
}

/**
 * Waits until `read()` gives a value deep-equal to `expected`; past the deadline it fails
 * showing the last value read. For every check of something the page renders.
 */
export async function waitForValue(driver, read, expected, message, timeout = 10000) {
  let last;
  try {
    await driver.wait(
      async () => {
        last = await read();
        return isDeepStrictEqual(last, expected);
      },
      timeout,
      message,
    );
  } catch (error) {
    deepStrictEqual(last, expected, message);
    throw error;
  }
}

/**
 * Waits until `check()` has held for `ms` without a break (within `timeout`): for what must
 * not happen after an action, such as a refused navigation.
 */
export async function waitWhileHolds(driver, check, ms, message, timeout = 10000) {
  let since = null;
  await driver.wait(
    async () => {
      if (!(await check())) {
        since = null;
        return false;
      }
      since ??= Date.now();
      return Date.now() - since >= ms;
    },
    timeout,
    message,
  );
}

/**
 * Clicks an element after scrolling it into view at once. The page scrolls smoothly, and
 * WebDriver's own scrolling would click while the element is still on its way (the click
 * then fails as "not interactable"): use this for anything that may lie below the fold.
 */
export async function press(driver, element) {
  await driver.executeScript(
    "arguments[0].scrollIntoView({ block: 'center', behavior: 'instant' })",
    element,
  );
  await element.click();
}

/** Waits for the element, until it is enabled, then presses it as `press` does. */
export async function pressWhenReady(driver, locator, timeout = 20000) {
  const element = await driver.wait(until.elementLocated(locator), timeout);
  await driver.wait(until.elementIsEnabled(element), timeout);
  await press(driver, element);
}

/** A button by its text or title, inside `scope` (an XPath of a dialog) when given. */
export const button = (label, scope = "") =>
  By.xpath(`${scope}//button[normalize-space(.)='${label}' or @title='${label}']`);

/** The local calendar day of `d` as YYYY-MM-DD, the form entries are keyed by. */
export function dayKey(d) {
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** Replaces the text of the field that a visible label names, as a user would. */
export async function typeInto(driver, label, text, timeout = 20000) {
  const labelElement = await driver.wait(
    until.elementLocated(By.xpath(`//label[starts-with(normalize-space(.), '${label}')]`)),
    timeout,
  );
  const field = await driver.findElement(By.id(await labelElement.getAttribute("for")));
  // Typing over a selection replaces it, as it would for a user.
  await driver.executeScript("arguments[0].focus(); arguments[0].select()", field);
  await field.sendKeys(text);
}

/** Whether a click at the element's centre would reach the element and nothing above it. */
export const clickReaches = (driver, element) =>
  driver.executeScript(
    `const box = arguments[0].getBoundingClientRect();
     return arguments[0].contains(
       document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));`,
    element,
  );

/**
 * Waits for an element matching `css` whose visible text passes `test`, and returns it.
 * Elements that the page replaces while they are read (toasts, re-rendered lists) count as
 * not there yet instead of failing the wait.
 */
export async function findWithText(driver, css, test, message, timeout = 10000) {
  const matches = typeof test === "function" ? test : (text) => text.includes(test);
  return driver.wait(
    async () => {
      try {
        for (const el of await driver.findElements(By.css(css)))
          if (matches(await el.getText())) return el;
      } catch (error) {
        if (error?.name !== "StaleElementReferenceError") throw error;
      }
      return null;
    },
    timeout,
    message ?? `${css} with the expected text`,
  );
}

/** Presses keys on the X display (xdotool syntax, e.g. "ctrl+comma"). */
export function pressKeys(keys) {
  execFileSync("xdotool", ["key", keys]);
}

/**
 * Starts the application once for the enclosing suite on a fresh profile and ends it after.
 * The returned object fills in when the suite starts: use `ctx.app` and `ctx.profile`.
 */
export function useApp(options = {}) {
  const ctx = { app: null, profile: null };
  before(async () => {
    ctx.profile = makeHome();
    ctx.app = await launch(ctx.profile, options);
  });
  after(async () => {
    await ctx.app?.quit();
    ctx.profile?.remove();
  });
  return ctx;
}

const run = promisify(execFile);

/** A virtual display of its own, so key presses meet only this journey's windows while other
 * journeys run beside it. */
export async function startDisplay() {
  const child = spawn(
    "Xvfb",
    // -noreset: see scripts/test.sh.
    ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
  );
  const number = await new Promise((ok, fail) => {
    let out = "";
    child.stdio[3].on("data", (d) => {
      out += d;
      if (out.includes("\n")) ok(out.trim());
    });
    child.on("exit", (code) => fail(new Error(`Xvfb exited with ${code}`)));
  });
  return { display: `:${number}`, stop: () => child.kill() };
}

/**
 * The ids of the visible windows whose title matches `pattern` (xdotool's regular
 * expression) on `display`, [] when there is none. A search walks the whole window tree and
 * fails with an X error (BadWindow) when another window closes meanwhile: it is run again.
 */
export async function searchWindows(pattern, { display = process.env.DISPLAY } = {}) {
  const env = { ...process.env, DISPLAY: display };
  for (let attempt = 1; ; attempt++) {
    try {
      const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", pattern], {
        env,
        timeout: 10000,
      });
      return stdout.trim().split("\n").filter(Boolean);
    } catch (error) {
      // Nothing found: xdotool ends with 1 and says nothing.
      if (error.code === 1 && !error.stderr?.trim()) return [];
      if (attempt >= 20) throw error;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

/** The ids of the visible windows matching `pattern`, waiting until there is one. */
export async function waitForWindows(pattern, { display, timeout = 20000 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const ids = await searchWindows(pattern, { display });
    if (ids.length > 0) return ids;
    if (Date.now() > deadline) throw new Error(`no window "${pattern}" shown within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Waits for a window with this title to be shown, then presses keys in it until it has
 * closed. Asynchronous, so the pending bridge call that opens the window still gets sent. */
export async function keysTo(display, title, keys, timeout = 20000) {
  const env = { ...process.env, DISPLAY: display };
  const pattern = `^${title}$`;
  const deadline = Date.now() + timeout;
  let window = (await waitForWindows(pattern, { display, timeout })).pop();
  // A key sent while the window is still being mapped can be lost on a loaded machine: press
  // again while it stays open, after giving the last press a moment to take effect.
  while (window) {
    if (Date.now() > deadline) throw new Error(`"${title}" still open after ${keys}`);
    await run("xdotool", ["windowfocus", "--sync", window, "key", keys], { env }).catch(() => {});
    const settled = Date.now() + 1000;
    while ((window = (await searchWindows(pattern, { display })).pop()) && Date.now() < settled) {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

/** Waits for the file dialog with this title, types `path` into its location field and
 * accepts it. On a loaded machine the field may take the keys only once it is shown: while the
 * dialog stays open, the path is typed again. */
export async function pathTo(display, title, path, timeout = 60000) {
  const env = { ...process.env, DISPLAY: display };
  const xdotool = (...args) => run("xdotool", args, { env, timeout: 10000 });
  const pattern = `^${title}$`;
  const deadline = Date.now() + timeout;
  let window = (await waitForWindows(pattern, { display, timeout })).pop();
  while (window) {
    if (Date.now() > deadline) throw new Error(`"${title}" still open after typing ${path}`);
    await xdotool("windowfocus", "--sync", window, "key", "ctrl+l").catch(() => {});
    await pause(500);
    await xdotool("key", "ctrl+a", "BackSpace").catch(() => {});
    await xdotool("type", "--delay", "30", path).catch(() => {});
    await pause(500);
    await xdotool("key", "Return").catch(() => {});
    const settled = Date.now() + 3000;
    while ((window = (await searchWindows(pattern, { display })).pop()) && Date.now() < settled) {
      await pause(100);
    }
  }
}

/** Calls `window.__zelvanorTest[name](...args)` in the page; resolves {ok, value|error}. */
export function callHook(app, name, ...args) {
  // The hooks come with the frame's code; a document loaded anew (a busy machine's late load)
  // gets them a moment after it shows, so the call waits for them with a deadline.
  return app.driver.executeAsyncScript(
    `const [name, args, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
     const deadline = Date.now() + 15000;
     const call = () => {
       if (!window.__zelvanorTest && Date.now() < deadline) return setTimeout(call, 20);
       if (!window.__zelvanorTest) return done({ ok: false, error: "no test hooks in the page" });
       window.__zelvanorTest[name](...args).then(
         (v) => done({ ok: true, value: v ?? null }),
         (e) => done({ ok: false, error: String(e) }));
     };
     call();`,
    name,
    args,
  );
}

/** The keys of a fetch-log item of an HTTP or connector run, in their stored order. */
export const HTTP_LOG_ITEM_KEYS = [
  "id",
  "kpiId",
  "kpiName",
  "source",
  "success",
  "value",
  "httpStatus",
  "body",
  "effectiveUrl",
  "effectiveMethod",
  "durationMs",
  "timestamp",
];

/** Like `callHook`, failing the test when the hook fails. */
export async function hookValue(app, name, ...args) {
  const res = await callHook(app, name, ...args);
  if (!res.ok) throw new Error(`${name} failed: ${res.error}`);
  return res.value;
}

/**
 * `useApp` on a display of the suite's own (`startDisplay`), for journeys that press keys in
 * native windows: use `ctx.app`, `ctx.profile` and `ctx.screen`.
 */
export function useAppOnOwnDisplay(options = {}) {
  const ctx = { app: null, profile: null, screen: null };
  before(async () => {
    ctx.screen = await startDisplay();
    ctx.profile = makeHome();
    ctx.profile.env.DISPLAY = ctx.screen.display;
    ctx.app = await launch(ctx.profile, options);
    await find(ctx.app.driver, FRAME);
  });
  after(async () => {
    // The display goes whatever else fails: a display left running keeps the run from ending.
    try {
      await ctx.app?.quit();
      ctx.profile?.remove();
    } finally {
      ctx.screen?.stop();
    }
  });
  return ctx;
}

/** A JSON file's value, or null while it is missing or half written. */
export function readJsonOrNull(path) {
  try {
    return JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return null;
  }
}

// Each visible toast against the enabled controls of the topmost layer (the last open dialog,
// else the page): the overlaps, with the toast's title, the control's name and the areas in
// px². A toast stacked beneath the open dialog is hidden by it, so it covers none of its
// controls.
const TOAST_OVERLAPS = `
  const CONTROLS = "button, a[href], input:not([type=hidden]), select, textarea, [role=button], " +
    "[role=menuitem], [role=option], [role=radio], [role=checkbox], [role=tab], [role=switch], " +
    "[tabindex]:not([tabindex^='-'])";
  const shown = (el) => {
    const r = el.getBoundingClientRect();
    return r.width >= 2 && r.height >= 2 &&
      el.checkVisibility({ opacityProperty: true, visibilityProperty: true });
  };
  const dialog = [...document.querySelectorAll("[data-slot=dialog-content]")].filter(shown).at(-1);
  const z = (el) => Number.parseInt(getComputedStyle(el).zIndex, 10) || 0;
  const area = (a, b) =>
    Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
    Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));
  const firstLine = (text) => text.trim().split("\\n")[0];
  const toasts = [...document.querySelectorAll("[data-slot=toast]")].filter(shown);
  const controls = [...(dialog ?? document.body).querySelectorAll(CONTROLS)].filter(
    (c) => !c.closest("[data-slot=toaster]") && shown(c) && !c.matches(":disabled, [aria-disabled=true]"));
  const found = [];
  for (const toast of toasts) {
    if (dialog && z(toast) <= z(dialog)) continue;
    const box = toast.getBoundingClientRect();
    for (const control of controls) {
      const cbox = control.getBoundingClientRect();
      const met = area(box, cbox);
      if (met === 0) continue;
      const name = firstLine(control.innerText || control.getAttribute("aria-label") ||
        control.title || control.placeholder || control.tagName);
      found.push({ toast: firstLine(toast.innerText), control: name, area: Math.round(met),
        of: Math.round(area(cbox, cbox)) });
    }
  }
  return {
    toasts: toasts.map((t) => [t.dataset.toastId ?? "", firstLine(t.innerText)]),
    found,
    window: [innerWidth, innerHeight],
    path: location.pathname,
    places: toasts.map((t) => {
      const r = t.getBoundingClientRect();
      return [t.dataset.layer, Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
    }),
  };`;

/** The overlaps of visible toasts with the enabled controls of the topmost layer, as they are now. */
export const toastOverlaps = (driver) => driver.executeScript(TOAST_OVERLAPS);

/**
 * Waits until no visible toast lies over an enabled control of the topmost layer (an open
 * dialog, else the page): a toast may meet a control while it settles, but not stay over it.
 * A toast that ends its life over a control fails at once, and so does an overlap left at the
 * deadline, which lies well inside a toast's shortest life (5 s). `seen`: first waits for a
 * toast to show (for steps whose toast lives long enough to be read).
 */
export async function expectToastsClear(driver, { seen = false, timeout = 2500 } = {}) {
  let last = null;
  if (seen) {
    await driver
      .wait(async () => (last = await toastOverlaps(driver)).toasts.length > 0, 20000)
      .catch(() => {
        throw new Error(`no toast showed on ${last?.path}`);
      });
  }
  const covering = new Map();
  try {
    await driver.wait(async () => {
      last = await toastOverlaps(driver);
      const present = new Set(last.toasts.map(([id]) => id));
      for (const [id, title] of covering)
        if (!present.has(id)) throw new Error(`the toast "${title}" ended over a control`);
      covering.clear();
      for (const [id, title] of last.toasts)
        if (last.found.some((f) => f.toast === title)) covering.set(id, title);
      return last.found.length === 0;
    }, timeout);
  } catch (error) {
    if (error?.name !== "TimeoutError") throw error;
    throw new Error(
      `toasts over controls on ${last?.path} at ${last?.window}: ${JSON.stringify(last?.found)}` +
        ` (toasts placed: ${JSON.stringify(last?.places)})`,
      { cause: error },
    );
  }
}
