// Concurrency benchmark: file reads while 100 slow shell commands and 100 slow HTTP requests
// are in flight, inside the real application through the real bridge.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/commands.mjs [runs]
import { createServer } from "node:http";
import { FRAME, launch, makeHome } from "../tests/e2e/harness.mjs";
import { fmt, SMALL_READS, stats } from "./bench-common.mjs";

const runs = Number(process.argv[2] ?? 21);
const IN_FLIGHT = 100;
const COMMAND_SECONDS = 9;

/** Runs in the page: starts the slow commands and keeps their promise for later. */
const START_SLOW = `
  const [count, seconds, slowUrl, done] = arguments;
  const bridge = window.webkit.messageHandlers.bridge;
  const call = (cmd, args) => bridge.postMessage(JSON.stringify({ cmd, args }));
  const started = performance.now();
  const calls = [];
  for (let i = 0; i < count; i++) {
    calls.push(call("run_shell_command", { command: "sleep " + seconds + "; echo " + i }));
    calls.push(call("run_http_get", { url: slowUrl + "?n=" + i }));
  }
  window.__slow = Promise.allSettled(calls).then((results) => ({
    ms: performance.now() - started,
    ok: results.filter((r) => r.status === "fulfilled").length,
    failed: results.filter((r) => r.status === "rejected").map((r) => String(r.reason)).slice(0, 3),
  }));
  done(true);`;

const FINISH_SLOW = `
  const done = arguments[0];
  window.__slow.then(done, (error) => done({ error: String(error) }));`;

/** A server whose one route answers after `seconds`. */
async function startSlowServer(seconds) {
  const server = createServer((req, res) => {
    setTimeout(
      () => res.writeHead(200, { "content-type": "text/plain" }).end("42"),
      seconds * 1000,
    );
  });
  server.maxConnections = 1000;
  await new Promise((ok) => server.listen(0, "127.0.0.1", 1024, ok));
  return { url: `http://127.0.0.1:${server.address().port}/slow`, close: () => server.close() };
}

async function main() {
  const profile = makeHome();
  const slow = await startSlowServer(COMMAND_SECONDS);
  let app;
  try {
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120_000 });
    await driver.wait(
      () => driver.executeScript("return !!document.querySelector(arguments[0])", FRAME),
      20_000,
    );

    const reads = async (count) => {
      const result = await driver.executeAsyncScript(SMALL_READS, count, 0);
      if (result.error) throw new Error(`read failed: ${result.error}`);
      return result.times;
    };
    await reads(5); // warm-up
    const floor = await reads(runs);

    await driver.executeAsyncScript(START_SLOW, IN_FLIGHT, COMMAND_SECONDS, slow.url);
    const started = Date.now();
    const starting = await reads(runs);
    // Then once every slow call has been started and waits.
    await new Promise((r) => setTimeout(r, 2000));
    const loaded = await reads(runs);
    const readsEndedAfter = Date.now() - started;
    const finished = await driver.executeAsyncScript(FINISH_SLOW);
    if (finished.error) throw new Error(finished.error);

    console.log(`file read, nothing else running:       ${fmt(stats(floor), 2)}, ${runs} reads`);
    console.log(
      `file read, while the ${2 * IN_FLIGHT} slow calls start: ${fmt(stats(starting), 2)}, ${runs} reads`,
    );
    console.log(
      `file read, ${IN_FLIGHT} shell + ${IN_FLIGHT} HTTP in flight: ${fmt(stats(loaded), 2)}, ` +
        `${runs} reads (all within ${readsEndedAfter} ms of the start)`,
    );
    console.log(
      `the ${2 * IN_FLIGHT} slow calls of ${COMMAND_SECONDS} s: ${finished.ok} answered, ` +
        `all settled after ${(finished.ms / 1000).toFixed(2)} s` +
        (finished.failed.length ? `; failures: ${finished.failed.join(" | ")}` : ""),
    );
    if (readsEndedAfter >= COMMAND_SECONDS * 1000)
      throw new Error("the reads outlasted the slow calls: the figure is not under load");
  } finally {
    await app?.quit();
    slow.close();
    profile.remove();
  }
}

await main();
