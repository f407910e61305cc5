// The host under hostile or unusual use: a second start on one profile, a message nested too
// deep, the application framed inside itself, and a web process that dies.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, readlinkSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describe, it } from "node:test";
import {
  find,
  FRAME,
  launch,
  makeHome,
  useApp,
  waitForWindows,
  waitWhileHolds,
} from "./harness.mjs";

const binary = resolve(
  process.env.ZELVANOR_BIN ??
    resolve(fileURLToPath(new URL(".", import.meta.url)), "../../build/release/src/zelvanor"),
);

const run = promisify(execFile);

/** Every file under `root` (the web engine's own folders left out) with a digest of it. */
function snapshot(root) {
  const files = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) {
        if (entry.name !== "webkit") walk(path);
      } else if (entry.isFile()) {
        const digest = createHash("sha256").update(readFileSync(path)).digest("hex");
        files[relative(root, path)] = `${digest} ${statSync(path).mtimeMs}`;
      }
    }
  };
  walk(root);
  return files;
}

/** Runs the executable on `profile` outside WebDriver; resolves {code, stderr} when it ends. */
function startPlain(profile, timeout = 20000) {
  return new Promise((ok, fail) => {
    const child = spawn(binary, [], {
      env: { ...process.env, NO_AT_BRIDGE: "1", GTK_A11Y: "none", ...profile.env },
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (d) => (stderr += d));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      fail(new Error(`the second start did not end within ${timeout} ms: ${stderr}`));
    }, timeout);
    child.on("exit", (code) => {
      clearTimeout(timer);
      ok({ code, stderr });
    });
  });
}

/** Process ids beneath `root` whose executable is named `name`. */
function descendantsNamed(root, name) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // The parent id is the fourth field, after the name in parentheses.
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      /* ended meanwhile */
    }
  }
  const found = [];
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (readlinkSync(`/proc/${child}/exe`).endsWith(`/${name}`)) found.push(child);
      } catch {
        /* ended meanwhile */
      }
      visit(child);
    }
  };
  visit(root);
  return found;
}

describe("one copy per profile", () => {
  const ctx = useApp();

  it("ends a second start on the same profile, leaving the first and its files alone", async () => {
    const { driver } = ctx.app;
    await find(driver, FRAME);
    const dataDir = ctx.profile.dataDir;
    await driver.wait(
      () => Object.keys(snapshot(dataDir)).some((name) => name.endsWith("config.json")),
      10000,
      "config.json written by the first start",
    );
    const before = snapshot(dataDir);

    const second = await startPlain(ctx.profile);
    assert.equal(second.code, 0);
    assert.match(second.stderr, /already running for this profile/);
    assert.match(second.stderr, /brought to the front/);
    assert.deepEqual(snapshot(dataDir), before);

    // The first copy still answers.
    const reply = await ctx.app.invoke("plugin:app|version");
    assert.equal(reply.ok, true, reply.error);
  });

  it("lets another profile start beside it", async () => {
    const other = makeHome();
    const app = await launch(other);
    try {
      await find(app.driver, FRAME);
      assert.equal((await ctx.app.invoke("plugin:app|version")).ok, true);
    } finally {
      await app.quit();
      other.remove();
    }
  });
});

describe("hostile pages", () => {
  const ctx = useApp();

  it("answers a message nested half a million levels deep with an error and goes on", async () => {
    const { driver } = ctx.app;
    await find(driver, FRAME);
    const reply = await driver.executeAsyncScript(`
      const done = arguments[0];
      const message = '{"cmd":"plugin:app|version","args":' + "[".repeat(500000) + "]".repeat(500000) + "}";
      window.webkit.messageHandlers.bridge.postMessage(message).then(
        () => done({ ok: true }),
        (e) => done({ ok: false, error: e instanceof Error ? e.message : String(e) }));`);
    // A failure crosses the bridge as a JSON object holding its text.
    assert.equal(reply.ok, false);
    assert.deepEqual(JSON.parse(reply.error), {
      message: "invalid bridge message: nested deeper than 256 levels",
    });
    assert.equal((await ctx.app.invoke("plugin:app|version")).ok, true);
  });

  it("answers its own top frame only, never an about:blank frame inside it", async () => {
    const { driver } = ctx.app;
    await find(driver, FRAME);
    const reply = await driver.executeAsyncScript(`
      const done = arguments[0];
      const frame = document.createElement("iframe");
      document.body.append(frame);
      const settle = (reply) => { frame.remove(); done(reply); };
      frame.contentWindow.webkit.messageHandlers.bridge
        .postMessage(JSON.stringify({ cmd: "plugin:app|version" }))
        .then(
          (value) => settle({ ok: true, value }),
          // The frame's own Error: no instanceof with this window's.
          (e) => settle({ ok: false, error: String(e?.message ?? e) }));`);
    assert.equal(reply.ok, false);
    assert.deepEqual(JSON.parse(reply.error), {
      message: "bridge: caller is not the application's own top frame",
    });
    assert.equal((await ctx.app.invoke("plugin:app|version")).ok, true);
  });

  it("never shows its own pages inside a frame", async () => {
    const { driver } = ctx.app;
    await find(driver, FRAME);
    const state = () =>
      driver.executeScript(`
        const frames = [...document.querySelectorAll("iframe[data-probe]")];
        return frames.map((f) => {
          try {
            const doc = f.contentDocument;
            return doc ? { url: String(doc.location), root: !!doc.querySelector("#root") } : null;
          } catch (e) {
            return { blocked: true };
          }
        });`);
    await driver.executeScript(`
      for (const src of ["/", "/settings"]) {
        const frame = document.createElement("iframe");
        frame.dataset.probe = src;
        frame.src = src;
        document.body.append(frame);
      }`);
    const empty = async () =>
      (await state()).every((f) => f && (f.blocked || (f.url === "about:blank" && !f.root)));
    await waitWhileHolds(driver, empty, 1500, "frames stay empty");
  });
});

describe("a web process that dies", () => {
  // Outside WebDriver, which ends its session when the page crashes. The start-up probe
  // prints one line per page load.
  it("is reloaded once; a second death within a minute offers to quit", async () => {
    const profile = makeHome();
    const child = spawn(binary, [], {
      env: {
        ...process.env,
        NO_AT_BRIDGE: "1",
        GTK_A11Y: "none",
        ZELVANOR_BENCH_STARTUP: "1",
        LANG: "en_US.UTF-8",
        LC_ALL: "",
        ...profile.env,
      },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    child.stdout.on("data", (d) => (out += d));
    child.stderr.on("data", (d) => (out += d));
    const exited = new Promise((ok) => child.on("exit", (code) => ok(code)));
    // Loads that got as far as React's frame: the skeleton before it is the document alone.
    const loads = () => out.split("[bench] frame-render").length - 1;
    const until = async (check, what, timeout = 20000) => {
      const deadline = Date.now() + timeout;
      while (!check()) {
        if (Date.now() > deadline) throw new Error(`${what} not within ${timeout} ms:\n${out}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    };
    const killWebProcess = () => {
      const pids = descendantsNamed(child.pid, "WebKitWebProcess");
      assert.equal(pids.length, 1, `web processes: ${pids}`);
      process.kill(pids[0], "SIGKILL");
    };
    try {
      await until(() => loads() === 1, "first page load");
      killWebProcess();
      await until(() => loads() === 2, "page reloaded after the crash");
      assert.equal(child.exitCode, null);

      killWebProcess();
      const dialog = (await waitForWindows("stopped again")).pop();
      // A key sent while the dialog is still being mapped can be lost on a loaded machine:
      // press again until the application has ended, within a deadline.
      const code = await (async () => {
        const deadline = Date.now() + 20000;
        while (child.exitCode === null && Date.now() < deadline) {
          await run("xdotool", ["windowfocus", "--sync", dialog, "key", "Return"]).catch(() => {});
          const ended = await Promise.race([
            exited,
            new Promise((r) => setTimeout(() => r("running"), 1000)),
          ]);
          if (ended !== "running") return ended;
        }
        return child.exitCode ?? "running";
      })();
      assert.equal(code, 0, out);
      assert.equal(loads(), 2, "no third load: the dialog's default is to quit");
    } finally {
      if (child.exitCode === null) child.kill("SIGKILL");
      profile.remove();
    }
  });
});
