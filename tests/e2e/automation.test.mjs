// Automatic KPIs in the real application: approved HTTP and shell sources fill themselves on
// their schedule while the window is hidden, every run lands in fetch-log.json, and an
// edited URL stops the source until it is approved again.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  By,
  find,
  FRAME,
  hookValue,
  HTTP_LOG_ITEM_KEYS,
  launch,
  makeHome,
  until,
  waitForWindows,
} from "./harness.mjs";
import { startLoopbackServer } from "./loopback.mjs";

// A run is due at the first minute boundary after the KPI's last run, and the scheduler
// looks once a minute: two minutes and a margin for a busy machine.
const RUN_DEADLINE_MS = 200_000;

const sha256 = (text) => createHash("sha256").update(text, "utf8").digest("hex");

function readJson(path) {
  try {
    return JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return null;
  }
}

/** Polls the file system until `check` returns a value; fails at the deadline. */
async function waitFor(describeWhat, check, timeout = RUN_DEADLINE_MS) {
  const end = Date.now() + timeout;
  for (;;) {
    const result = check();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out waiting for ${describeWhat}`);
    await new Promise((ok) => setTimeout(ok, 500));
  }
}

/** The element's whole text: the driver's visible text leaves out clipped (truncated) lines. */
function textOf(driver, element) {
  return driver.executeScript("return arguments[0].textContent", element);
}

describe("scheduled automatic KPIs", () => {
  let profile;
  let app;
  let server;
  let hiddenWindows = [];
  before(async () => {
    server = await startLoopbackServer({ "/metric": { body: { data: { value: 1234.5 } } } });
    profile = makeHome();
    app = await launch(profile);
    await find(app.driver, FRAME);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
    await server?.close();
  });

  it("fill themselves while the window is hidden and stop on an unapproved change", async () => {
    const root = join(profile.dataDir, "zelvanor");
    const url = `${server.url}/metric?day={{today}}`;
    const fingerprint = `{"url":"${url}","headers":{},"jsonPath":"data.value"}`;
    const httpId = await hookValue(
      app,
      "createKpi",
      "Visitors",
      "",
      1000,
      "up",
      null,
      "http",
      null,
      "* * * * *",
      "year",
      null,
      null,
      sha256(fingerprint),
      url,
      null,
      "data.value",
    );
    const shellId = await hookValue(
      app,
      "createKpi",
      "Answer",
      "",
      100,
      "up",
      null,
      "bash",
      "echo 42",
      "* * * * *",
      "year",
      null,
      null,
      sha256("echo 42"),
    );

    // Hidden as an iconified window is: unmapped. The page's own clock must keep going.
    hiddenWindows = await waitForWindows("Zelvanor");
    for (const id of hiddenWindows) execFileSync("xdotool", ["windowunmap", id]);

    const logPath = join(root, "fetch-log.json");
    const firstRuns = await waitFor("a run of each KPI", () => {
      const log = readJson(logPath) ?? [];
      const http = log.find((item) => item.kpiId === httpId);
      const shell = log.find((item) => item.kpiId === shellId);
      return http && shell ? { http, shell } : null;
    });
    assert.deepEqual(Object.keys(firstRuns.http), HTTP_LOG_ITEM_KEYS);
    assert.equal(firstRuns.http.value, 1234.5);
    assert.match(firstRuns.http.effectiveUrl, /day=\d{4}-\d{2}-\d{2}$/);
    assert.equal(server.requests[0].url.includes("{{"), false);
    assert.deepEqual(
      [firstRuns.shell.success, firstRuns.shell.value, firstRuns.shell.stdout],
      [true, 42, "42\n"],
    );
    const entries = readdirSync(join(root, "entries")).map((name) =>
      readJson(join(root, "entries", name)),
    );
    assert.deepEqual(
      entries.map((e) => [e.kpiId, e.value]).sort(),
      [
        [httpId, 1234.5],
        [shellId, 42],
      ].sort(),
    );

    // Edited behind the editor's back (the editor itself drops the approval): the stored
    // hash no longer matches the request.
    const kpisPath = join(root, "kpi-definitions.json");
    const kpis = readJson(kpisPath);
    kpis.find((kpi) => kpi.id === httpId).httpUrl = `${server.url}/other`;
    writeFileSync(kpisPath, JSON.stringify(kpis, null, 2));
    const refused = await waitFor("the run after the edit", () =>
      (readJson(logPath) ?? []).find(
        (item) => item.kpiId === httpId && item.id !== firstRuns.http.id,
      ),
    );
    assert.equal(refused.success, false);
    assert.equal(refused.error, "HTTP config changed — please re-approve");
    assert.equal(
      server.requests.some((r) => r.url.startsWith("/other")),
      false,
    );
    assert.equal(existsSync(join(root, "alerts.json")), false);
  });

  it("lists the runs on the log page and clears them through the message box", async () => {
    const { driver } = app;
    // No more scheduled runs: the log must stay empty once cleared.
    const kpisPath = join(profile.dataDir, "zelvanor", "kpi-definitions.json");
    writeFileSync(
      kpisPath,
      JSON.stringify(readJson(kpisPath).map(({ cronSchedule, ...kpi }) => kpi)),
    );
    for (const id of hiddenWindows) execFileSync("xdotool", ["windowmap", id]);
    await driver.get(new URL("/logs", APP_URL).href);
    let seen = [];
    const row = await driver
      .wait(
        async () => {
          const rows = await driver.findElements(By.css("[data-slot=log-row]"));
          seen = [];
          for (const candidate of rows) {
            const text = await textOf(driver, candidate);
            seen.push(text);
            if (text.includes("Visitors") && text.includes("Value: 1,234.5")) return candidate;
          }
          return null;
        },
        10_000,
        "",
      )
      .catch((error) => {
        throw new Error(`no row of the HTTP run among ${JSON.stringify(seen)}: ${error.message}`);
      });
    await row.findElement(By.css("button")).click();
    await driver.wait(async () => (await textOf(driver, row)).includes("HTTP Status: 200"), 10_000);
    const body = await row.findElement(By.css("[data-slot=log-output-block] pre"));
    assert.equal(JSON.parse(await textOf(driver, body)).data.value, 1234.5);

    const logPath = join(profile.dataDir, "zelvanor", "fetch-log.json");
    assert.ok(readJson(logPath).length >= 3);
    await driver.findElement(By.xpath("//button[normalize-space()='Clear']")).click();
    // The host's own message box: OK is its default button.
    const [box] = await waitForWindows("^Clear log$");
    await waitFor(
      "the log to be cleared",
      () => {
        try {
          execFileSync("xdotool", ["windowfocus", "--sync", box, "key", "Return"], {
            timeout: 2_000,
          });
        } catch {
          // The box is gone once the first key press has reached it.
        }
        return readJson(logPath)?.length === 0;
      },
      15_000,
    );
    await driver.wait(
      until.elementLocated(By.xpath("//*[text()='No fetch log entries yet.']")),
      10_000,
    );
  });
});
