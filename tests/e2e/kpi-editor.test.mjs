// The KPI editor in the real window: an HTTP KPI against a loopback JSON server is tested,
// approved and saved, then fetched by the dashboard's refresh; an edited URL loses the
// approval and the KPI's run-now is refused; deleting the KPI through its dialog removes its
// values from disk.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  button,
  By,
  clickReaches,
  expectToastsClear,
  find,
  FRAME,
  hookValue,
  pressWhenReady,
  readJsonOrNull,
  typeInto,
  useApp,
  waitForValue,
} from "./harness.mjs";
import { startLoopbackServer } from "./loopback.mjs";

const WAIT = 20000;

// Null while missing or half written: the files are read while the application writes them.
const readJson = readJsonOrNull;

/** The values on disk of one KPI. */
function storedValues(root, kpiId) {
  const dir = join(root, "entries");
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => name.includes(`_${kpiId}_`))
    .map((name) => JSON.parse(readFileSync(join(dir, name), "utf8")).value);
}

const confirmation = "//*[@role='dialog'][.//*[normalize-space(.)='Confirm HTTP configuration']]";

const approvalShown = (driver) =>
  driver.executeScript(
    "return document.querySelector('[data-slot=approval-banner]')?.getAttribute('data-approved')",
  );

describe("KPI editor", () => {
  const ctx = useApp({ windowSize: { x: 0, y: 0, width: 1300, height: 1000 } });
  let server;
  before(async () => {
    server = await startLoopbackServer({ "/stats": { body: { data: { value: 42 } } } });
  });
  after(() => server?.close());

  it("approves a tested HTTP source, which runs until its URL changes, and deletes it with its values", async () => {
    const { app, profile } = ctx;
    const { driver } = app;
    const root = join(profile.dataDir, "zelvanor");
    const kpis = () => readJson(join(root, "kpi-definitions.json")) ?? [];
    const log = () => readJson(join(root, "fetch-log.json")) ?? [];
    await find(driver, FRAME);
    const projectId = await hookValue(app, "createProject", "Web", "");

    await driver.get(`${APP_URL}projects`);
    await pressWhenReady(driver, By.css(`[data-project="${projectId}"] button`));
    await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=http]"));
    // The chosen source's button is gone: focus goes on in the form, on its first field.
    const focused = () =>
      driver.executeScript(
        "const at = document.activeElement; return at?.labels?.[0]?.textContent ?? at?.textContent",
      );
    await waitForValue(driver, focused, "URL", "focus on the URL field", WAIT);
    await typeInto(driver, "URL", `${server.url}/stats`);
    await typeInto(driver, "JSONPath", "data.value");
    await typeInto(driver, "Name", "Visitors");
    await typeInto(driver, "Target", "100");

    await pressWhenReady(driver, button("Run test"));
    await driver.wait(async () => {
      const panels = await driver.findElements(By.css("[data-slot=fetch-result-panel]"));
      return panels.length > 0 && (await panels[0].getAttribute("textContent")).includes("42");
    }, WAIT);
    assert.equal(server.requests.length, 1);
    assert.deepEqual(log(), [], "a test logs nothing");

    await pressWhenReady(driver, button("Approve"));
    await pressWhenReady(driver, button("Approve", confirmation));
    await driver.wait(async () => (await approvalShown(driver)) === "true", WAIT);
    await waitForValue(driver, focused, "Approved", "focus back on the approve button", WAIT);
    await pressWhenReady(driver, button("Create KPI"));
    await driver.wait(() => kpis().length === 1, WAIT);
    const [created] = kpis();
    assert.equal(created.projectId, projectId);
    assert.equal(created.httpUrl, `${server.url}/stats`);
    assert.match(created.commandApprovedHash, /^[0-9a-f]{64}$/);

    // The dashboard's refresh runs the runner over every automatic KPI.
    await driver.get(APP_URL);
    await pressWhenReady(driver, By.css("[data-slot=refresh-auto-kpis]"));
    await driver.wait(() => storedValues(root, created.id).includes(42), WAIT);
    // The value and the run's log line are separate writes: wait for the second too.
    await waitForValue(driver, () => log()[0]?.success, true, "the run logged as done", WAIT);

    // An edited URL drops the approval; the next run is refused without a request.
    await driver.get(`${APP_URL}kpi/${created.id}`);
    await pressWhenReady(driver, button("Edit KPI"));
    await driver.wait(async () => (await approvalShown(driver)) === "true", WAIT);
    await typeInto(driver, "URL", `${server.url}/stats?v=2`);
    await driver.wait(async () => (await approvalShown(driver)) === "false", WAIT);
    await pressWhenReady(driver, button("Save Changes"));
    await driver.wait(() => kpis()[0]?.httpUrl === `${server.url}/stats?v=2`, WAIT);
    assert.equal(kpis()[0].commandApprovedHash, undefined);
    const requests = server.requests.length;
    await driver.wait(
      async () => (await driver.findElements(By.css("[role=dialog]"))).length === 0,
      WAIT,
    );
    await pressWhenReady(driver, By.css("[data-slot=run-now-button]"));
    await driver.wait(() => log().length === 2, WAIT);
    assert.deepEqual(
      [log()[0].success, log()[0].skipped, log()[0].error],
      [false, true, "HTTP config not approved — please confirm in KPI settings"],
    );
    assert.equal(server.requests.length, requests);

    // The refused run's toast stays half a minute, and leaves the page's buttons free.
    await find(driver, "[data-slot=toast][data-variant=error]");
    await expectToastsClear(driver, { seen: true });
    const deleteKpi = await driver.findElement(button("Delete KPI"));
    assert.equal(await clickReaches(driver, deleteKpi), true, "a toast covers Delete KPI");
    await pressWhenReady(driver, button("Delete KPI"));
    await pressWhenReady(driver, button("Delete", "//*[@role='dialog']"));
    await driver.wait(() => kpis().length === 0, WAIT);
    assert.deepEqual(storedValues(root, created.id), []);
  });
});
