// Runner benchmark: one batch of 100 automatic HTTP KPIs against a loopback JSON server,
// inside the real application, beside a floor of the same 100 requests sent bare through
// the bridge. The difference per KPI is the runner's own work: approval digest, token
// resolution, parsing, today's entry with its rating, and the fetch-log item.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a node bench/runner.mjs [runs]
import { createHash } from "node:crypto";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { startLoopbackServer } from "../tests/e2e/loopback.mjs";
import { benchProfile } from "./bench-profile.mjs";

const runs = Number(process.argv[2] ?? 7);
const KPIS = 100;
const sha256 = (text) => createHash("sha256").update(text, "utf8").digest("hex");

/** Runs in the page: one batch of every automatic KPI. */
const BATCH = `
  const [done] = arguments;
  const started = performance.now();
  window.__zelvanorBench.runAllAutoKpis().then(
    (results) => done({
      ms: performance.now() - started,
      fetched: results.filter((r) => r.value !== undefined).length,
    }),
    (error) => done({ error: String(error) }),
  );`;

/** Runs in the page: the same requests one after another, bare through the bridge. */
const FLOOR = `
  const [urls, done] = arguments;
  const bridge = window.webkit.messageHandlers.bridge;
  const started = performance.now();
  (async () => {
    for (const url of urls) {
      await bridge.postMessage(JSON.stringify({ cmd: "run_http_get", args: { url, headers: {} } }));
    }
  })().then(() => done({ ms: performance.now() - started }), (e) => done({ error: String(e) }));`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

async function main() {
  const server = await startLoopbackServer({
    "/metric": (req) => ({
      body: { data: { value: Number(new URL(req.url, "http://x").searchParams.get("k")) } },
    }),
  });
  const { profile, root } = benchProfile();
  let app;
  try {
    const urls = [];
    const kpis = Array.from({ length: KPIS }, (_, i) => {
      const url = `${server.url}/metric?k=${i}&day={{today}}`;
      urls.push(`${server.url}/metric?k=${i}&day=2026-01-01`);
      const fingerprint = `{"url":"${url}","headers":{},"jsonPath":"data.value"}`;
      return {
        id: `bench${String(i).padStart(5, "0")}`,
        projectId: null,
        name: `HTTP ${i}`,
        unit: "",
        target: 100,
        direction: "up",
        period: "month",
        metricKind: "snapshot",
        source: "http",
        httpUrl: url,
        httpJsonPath: "data.value",
        commandApprovedHash: sha256(fingerprint),
        createdAt: "2026-01-01T00:00:00.000Z",
      };
    });
    writeFileSync(join(root, "kpi-definitions.json"), JSON.stringify(kpis));
    app = await launch(profile);
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600_000 });
    await driver.wait(() => driver.executeScript("return !!window.__zelvanorBench"), 20_000);

    const batches = [];
    const floors = [];
    for (let i = 0; i < runs; i++) {
      const floor = await driver.executeAsyncScript(FLOOR, urls);
      if (floor.error) throw new Error(`floor failed: ${floor.error}`);
      const batch = await driver.executeAsyncScript(BATCH);
      if (batch.error) throw new Error(`batch failed: ${batch.error}`);
      if (batch.fetched !== KPIS) throw new Error(`only ${batch.fetched} of ${KPIS} fetched`);
      floors.push(floor.ms);
      batches.push(batch.ms);
      console.log(
        `run ${i + 1}: batch ${batch.ms.toFixed(0)} ms, bare requests ${floor.ms.toFixed(0)} ms`,
      );
    }
    const batch = median(batches);
    const floor = median(floors);
    console.log(
      `median of ${runs}: batch of ${KPIS} ${batch.toFixed(0)} ms (${(batch / KPIS).toFixed(1)} ms per KPI); ` +
        `bare requests ${floor.toFixed(0)} ms (${(floor / KPIS).toFixed(1)} ms each); ` +
        `runner overhead ${((batch - floor) / KPIS).toFixed(1)} ms per KPI`,
    );
  } finally {
    await app?.quit();
    profile.remove();
    await server.close();
  }
}

await main();
