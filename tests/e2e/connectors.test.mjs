// Connectors end to end: a bearer-token service served by a loopback fake, its secret in the
// secret service of the test's D-Bus session and in no file under HOME.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  button,
  By,
  dayKey,
  expectToastsClear,
  find,
  FRAME,
  hookValue,
  HTTP_LOG_ITEM_KEYS,
  launch,
  makeHome,
  pressWhenReady,
  until,
  waitForValue,
} from "./harness.mjs";
import { startLoopbackServer } from "./loopback.mjs";

const TOKEN = "rk_live_e2e_0123456789abcdef";
const WAIT = 20000;

/** A keyring daemon of our own for this profile, replacing any earlier one on the bus. */
function startKeyring(profile) {
  const child = spawn(
    "gnome-keyring-daemon",
    ["--foreground", "--replace", "--unlock", "--components=secrets"],
    { env: { ...process.env, ...profile.env }, stdio: ["pipe", "pipe", "ignore"] },
  );
  child.stdin.end("test");
  return new Promise((ok, fail) => {
    let out = "";
    const timer = setTimeout(() => fail(new Error("the keyring daemon did not start")), WAIT);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      if (out.includes("GNOME_KEYRING_CONTROL=")) {
        clearTimeout(timer);
        ok({ stop: () => child.kill() });
      }
    });
    child.on("exit", (code) => fail(new Error(`the keyring daemon exited with ${code}`)));
  });
}

/** Every file under `dir` whose bytes contain `needle`. */
function filesHolding(dir, needle) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath ?? entry.path, entry.name);
    if (readFileSync(path).includes(needle)) found.push(path);
  }
  return found;
}

/** Calls the connector hooks of the page; fails the test when the call fails. */
async function connectorHook(app, name, ...args) {
  const res = await app.driver.executeAsyncScript(
    `const [name, args, done] = arguments;
     window.__zelvanorConnectors[name](...args).then(
       (v) => done({ ok: true, value: v ?? null }),
       (e) => done({ ok: false, error: String(e) }));`,
    name,
    args,
  );
  assert.ok(res.ok, `${name} failed: ${res.error}`);
  return res.value;
}

async function storedSecret(app, account) {
  const res = await app.invoke("keychain_get", { account });
  assert.ok(res.ok, res.error);
  return res.value;
}

function stripeFake() {
  return startLoopbackServer({
    "GET /v1/balance": { body: { available: [{ amount: 123456, currency: "eur" }], pending: [] } },
  });
}

/** A fresh profile with onboarding done, the page at `path` pointed at the fake service. */
function useConnectorApp(path = "") {
  const ctx = {};
  before(async () => {
    ctx.profile = makeHome();
    ctx.keyring = await startKeyring(ctx.profile);
    ctx.server = await stripeFake();
    ctx.app = await launch(ctx.profile);
    await find(ctx.app.driver, FRAME);
    await hookValue(ctx.app, "updateConfig", {
      onboardingCompleted: true,
      tourCompleted: true,
    });
    await ctx.app.driver.get(APP_URL + path);
    await find(ctx.app.driver, FRAME);
    await ctx.app.driver.executeScript(
      "window.__zelvanorServiceBase = arguments[0]",
      ctx.server.url,
    );
  });
  after(async () => {
    await ctx.app?.quit();
    await ctx.server?.close();
    ctx.keyring?.stop();
    ctx.profile?.remove();
  });
  return ctx;
}

/** A Stripe connection made through the store, its token in the keyring. */
function createStripeConnection(app) {
  return hookValue(app, "createConnection", {
    name: "Shop",
    connectorId: "stripe",
    parameters: {},
    credentials: { type: "bearer-token", token: TOKEN },
  });
}

describe("connector fetch", () => {
  const ctx = useConnectorApp();

  it("fetches a connector KPI's number with the secret from the secret service", async () => {
    const { app, server, profile } = ctx;
    const connection = await createStripeConnection(app);
    const result = await connectorHook(
      app,
      "fetchConnectorMetric",
      "stripe.available-balance",
      connection.id,
    );
    assert.deepEqual(
      { ...result, bodySnippet: undefined },
      {
        ok: true,
        value: 1234.56,
        httpStatus: 200,
        effectiveUrl: `${server.url}/v1/balance`,
        effectiveMethod: "GET",
        bodySnippet: undefined,
      },
    );
    const [request] = server.requests;
    assert.equal(request.headers.authorization, `Bearer ${TOKEN}`);
    assert.equal(request.headers.accept, "application/json");
    assert.match(await storedSecret(app, connection.credentialRef), new RegExp(TOKEN));
    assert.deepEqual(filesHolding(profile.home, TOKEN), []);
  });
});

const todayKey = () => dayKey(new Date());

describe("connector KPI run", () => {
  const ctx = useConnectorApp();

  it("stores the fetched number as today's entry and logs the run", async () => {
    const { app, server, profile } = ctx;
    const connection = await createStripeConnection(app);
    const kpiId = await hookValue(
      app,
      "createKpi",
      "Balance",
      "€",
      5000,
      "up",
      null,
      "connector",
      null,
      "0 9 * * *",
      "month",
      null,
      null,
      null,
      null,
      null,
      null,
      "snapshot",
      "stripe.available-balance",
      connection.id,
    );
    const results = await hookValue(app, "runAllAutoKpis");
    assert.deepEqual(results, [{ kpiId, kpiName: "Balance", value: 1234.56 }]);
    const day = todayKey();
    const entries = await hookValue(app, "readEntries", [day]);
    assert.deepEqual(
      entries[day].map((e) => [e.kpiId, e.value]),
      [[kpiId, 1234.56]],
    );
    // Read from disk: values handed back through WebDriver lose their key order.
    const logText = readFileSync(join(profile.dataDir, "zelvanor/fetch-log.json"), "utf8");
    const [item] = JSON.parse(logText);
    assert.deepEqual(Object.keys(item), HTTP_LOG_ITEM_KEYS);
    assert.equal(item.source, "connector");
    assert.equal(item.value, 1234.56);
    assert.equal(item.httpStatus, 200);
    assert.match(item.body, /"amount":123456/);
    assert.equal(item.effectiveUrl, `${server.url}/v1/balance`);
    assert.equal(item.effectiveMethod, "GET");
    assert.equal(server.requests.at(-1).headers.authorization, `Bearer ${TOKEN}`);
    assert.deepEqual(filesHolding(profile.home, TOKEN), []);
  });
});

describe("connections card on the settings page", () => {
  const ctx = useConnectorApp("app-settings");
  const connectionsFile = () =>
    JSON.parse(readFileSync(join(ctx.profile.dataDir, "zelvanor/connections.json"), "utf8"));

  it("creates a connection through the wizard, tests it from the card and deletes it", async () => {
    const { app, server, profile } = ctx;
    const { driver } = app;
    await find(driver, "[data-testid=connections-card]", WAIT);
    await pressWhenReady(driver, By.css("[data-slot=add-connection]"));
    await pressWhenReady(driver, By.css("[data-connector=stripe]"));
    await pressWhenReady(driver, By.css("[data-metric=available-balance]"));
    await pressWhenReady(driver, button("Use selected metric"));

    const secret = await find(driver, "#connection-secret", WAIT);
    await waitForValue(driver, () => secret.getAttribute("type"), "password", "secret hidden");
    await secret.sendKeys(TOKEN);
    await pressWhenReady(driver, button("Next"));
    await pressWhenReady(driver, button("Next"));
    await pressWhenReady(driver, button("Run test"));
    await find(driver, "[data-slot=fetch-result-panel][data-success=true]", WAIT);
    await pressWhenReady(driver, button("Save connection"));

    const row = await find(driver, "[data-testid=connections-card] [data-connection]", WAIT);
    await expectToastsClear(driver);
    const id = await row.getAttribute("data-connection");
    const [saved] = connectionsFile();
    assert.equal(saved.id, id);
    assert.equal(saved.name, "Stripe");
    assert.ok(saved.lastValidatedAt);
    assert.match(await storedSecret(app, saved.credentialRef), new RegExp(TOKEN));
    assert.deepEqual(filesHolding(profile.home, TOKEN), []);

    const before = server.requests.length;
    await pressWhenReady(driver, By.css(`[data-connection="${id}"] button[aria-label=Test]`));
    await driver.wait(async () => server.requests.length > before, WAIT);
    await find(driver, `[data-connection="${id}"] [data-slot=fetch-result-panel]`, WAIT);
    await find(driver, `[data-connection="${id}"] [data-slot=last-verified]`, WAIT);
    await expectToastsClear(driver);

    await pressWhenReady(driver, By.css(`[data-connection="${id}"] button[aria-label=Delete]`));
    await driver.wait(
      until.elementLocated(By.xpath(`//*[text()="No KPIs currently use this connection."]`)),
      WAIT,
    );
    await pressWhenReady(driver, button("Delete connection"));
    await driver.wait(
      async () => (await driver.findElements(By.css(`[data-connection="${id}"]`))).length === 0,
      WAIT,
    );
    await driver.wait(async () => connectionsFile().length === 0, WAIT);
    await expectToastsClear(driver);
    assert.equal(await storedSecret(app, saved.credentialRef), null);
  });
});
