// The dashboard in the real application: a template pack lands as cards, a collapsed group
// stays collapsed across a restart, an alert is dismissed for good.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { By, find, launch, makeHome, readJsonOrNull, selenium } from "./harness.mjs";

const WAIT_MS = 15_000;

/** A profile whose first run is behind it: no onboarding dialog, no tour. */
function settledProfile(files = {}) {
  const profile = makeHome();
  const root = join(profile.dataDir, "zelvanor");
  mkdirSync(root, { recursive: true });
  const all = {
    "config.json": {
      version: "1.0.8",
      firstLaunchAt: "2026-01-01T08:00:00.000Z",
      onboardingCompleted: true,
      tourCompleted: true,
    },
    ...files,
  };
  for (const [name, value] of Object.entries(all)) {
    writeFileSync(join(root, name), JSON.stringify(value, null, 2));
  }
  return { profile, root };
}

const readJson = (root, name) => readJsonOrNull(join(root, name));

async function cardCount(driver) {
  return (await driver.findElements(By.css('[data-slot="kpi-card"]'))).length;
}

describe("dashboard", () => {
  let profile;
  let root;
  let app;
  before(async () => {
    ({ profile, root } = settledProfile());
    app = await launch(profile);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("applies a template pack from the welcome block and shows its cards", async () => {
    const { driver } = app;
    const button = await find(driver, '[data-slot="empty-state"] button:last-child', WAIT_MS);
    await button.click();
    const pack = await find(driver, '[data-pack="saas"] button', WAIT_MS);
    await pack.click();
    await driver.wait(async () => (await cardCount(driver)) === 6, WAIT_MS, "six cards");
    const names = await driver.executeScript(
      `return [...document.querySelectorAll('[data-slot="kpi-card"]')].map(
         (card) => card.querySelector("span.truncate").textContent)`,
    );
    assert.deepEqual(names, [
      "MRR",
      "Churn rate",
      "Trial-to-paid conversion",
      "Active users",
      "New signups",
      "Support response time",
    ]);
    const stored = readJson(root, "kpi-definitions.json");
    assert.equal(stored.length, 6);
    assert.ok(stored.every((kpi) => kpi.projectId === null && kpi.source === "manual"));
    // Every card draws its curve once the chart code has arrived.
    await driver.wait(
      async () =>
        (await driver.findElements(By.css('[data-slot="kpi-sparkline"] svg'))).length >= 6,
      WAIT_MS,
      "sparklines",
    );
  });

  it("keeps a collapsed group collapsed across a restart", async () => {
    const toggle = () => find(app.driver, '[data-group="company"] button[aria-expanded]', WAIT_MS);
    await (await toggle()).click();
    await app.driver.wait(
      async () => (await (await toggle()).getAttribute("aria-expanded")) === "false",
      WAIT_MS,
    );
    await app.driver.wait(
      () => readJson(root, "config.json")?.collapsedDashboardGroups?.[0] === "company",
      WAIT_MS,
      "collapsed state written",
    );
    await app.quit();
    app = await launch(profile);
    await app.driver.wait(
      async () => (await (await toggle()).getAttribute("aria-expanded")) === "false",
      WAIT_MS,
      "still collapsed",
    );
    await (await toggle()).click();
    await app.driver.wait(
      () => readJson(root, "config.json")?.collapsedDashboardGroups?.length === 0,
      WAIT_MS,
      "expanded again",
    );
  });
});

describe("dashboard alerts", () => {
  let profile;
  let root;
  let app;
  before(async () => {
    const alert = (id, kpiName) => ({
      id,
      kpiId: "k1",
      kpiName,
      previousStatus: "on-track",
      newStatus: "off-track",
      value: 1,
      timestamp: "2026-03-01T09:00:00.000Z",
      dismissed: false,
    });
    ({ profile, root } = settledProfile({
      "kpi-definitions.json": [
        {
          id: "k1",
          projectId: null,
          name: "Revenue",
          unit: "EUR",
          target: 100,
          direction: "up",
          period: "month",
          metricKind: "snapshot",
          source: "manual",
          createdAt: "2026-01-01T00:00:00.000Z",
        },
      ],
      "alerts.json": [alert("a2", "Revenue"), alert("a1", "Churn")],
    }));
    app = await launch(profile);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("dismisses an alert for good", async () => {
    const { driver } = app;
    const row = await find(driver, '[data-alert="a1"]', WAIT_MS);
    assert.match(await row.getAttribute("textContent"), /^Churnwentoff track/);
    await driver.actions().move({ origin: row }).perform();
    const close = await row.findElement(By.css("button"));
    await driver.wait(selenium.until.elementIsVisible(close), WAIT_MS);
    await close.click();
    await driver.wait(
      async () => (await driver.findElements(By.css('[data-alert="a1"]'))).length === 0,
      WAIT_MS,
      "row gone",
    );
    const stored = readJson(root, "alerts.json");
    assert.deepEqual(
      stored.map((a) => [a.id, a.dismissed]),
      [
        ["a2", false],
        ["a1", true],
      ],
    );
    await find(driver, '[data-alert="a2"]');
  });
});
