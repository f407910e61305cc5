// The first run in the real application: the onboarding dialog creates the first KPI, the
// guided tour follows, after a restart neither shows again, and the settings page brings the
// dialog back.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { By, find, launch, makeHome, press, readJsonOrNull, selenium, until } from "./harness.mjs";

const WAIT_MS = 20_000;

const readJson = (root, name) => readJsonOrNull(join(root, name));

async function clickButton(scope, text) {
  const button = await scope.findElement(
    By.xpath(`.//button[normalize-space(.)=${JSON.stringify(text)}]`),
  );
  await button.click();
}

describe("first run", () => {
  let profile;
  let root;
  let app;
  before(async () => {
    profile = makeHome({ firstRun: true });
    root = join(profile.dataDir, "zelvanor");
    app = await launch(profile);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("creates the first KPI from the onboarding dialog, then tours the window", async () => {
    const { driver } = app;
    // Each click finds its button afresh: the dialog's content is rebuilt at every step.
    const clickInDialog = async (text) => {
      const button = By.xpath(
        `//*[@data-testid="onboarding-dialog"]//button[normalize-space(.)=${JSON.stringify(text)}]`,
      );
      await press(driver, await driver.wait(until.elementLocated(button), WAIT_MS));
    };
    await find(driver, '[data-testid="onboarding-dialog"] [data-step="0"]', WAIT_MS);
    await clickInDialog("Next");
    await find(driver, '[data-step="1"]', WAIT_MS);
    await clickInDialog("Next");
    await (await find(driver, "#first-kpi-name", WAIT_MS)).sendKeys("  Revenue ");
    await (await find(driver, "#first-kpi-target")).sendKeys("1200");
    await (await find(driver, "#first-kpi-unit")).sendKeys("EUR");
    await clickInDialog("Create KPI");

    await driver.wait(
      async () =>
        (await driver.findElements(By.css('[data-testid="onboarding-dialog"]'))).length === 0,
      WAIT_MS,
      "dialog closed",
    );
    const card = await find(driver, '[data-slot="kpi-card"]', WAIT_MS);
    assert.match(await card.getAttribute("textContent"), /Revenue/);
    const [kpi] = readJson(root, "kpi-definitions.json");
    assert.deepEqual(
      [kpi.name, kpi.unit, kpi.target, kpi.projectId, kpi.source, kpi.period, kpi.metricKind],
      ["Revenue", "EUR", 1200, null, "manual", "year", "cumulative"],
    );

    // The tour: every anchor of a wide window, one after another, then done.
    const tour = '[data-slot="guided-tour"] [role="dialog"]';
    const counter = () =>
      driver.executeScript(
        `return document.querySelector(arguments[0] + " span")?.textContent ?? null`,
        tour,
      );
    await driver
      .wait(async () => (await counter()) === "1 / 5", WAIT_MS)
      .catch(async () => {
        assert.fail(`tour counter: ${await counter()}`);
      });
    // The popover glides to each anchor: click it once it has come to rest.
    const atRest = () =>
      driver.wait(
        () =>
          driver.executeScript(
            `const box = document.querySelector(arguments[0]);
             if (!box) return false;
             const { top, left } = box.getBoundingClientRect();
             return Math.abs(top - parseFloat(box.style.top)) < 1 &&
               Math.abs(left - parseFloat(box.style.left)) < 1;`,
            tour,
          ),
        WAIT_MS,
        "popover at rest",
      );
    // A click that meets the popover still on its way (the page may scroll it again after it
    // came to rest) misses: click again, at rest, until the counter shows `next`. A click
    // that lands moves the counter at once, so a second click never skips a step.
    const advance = (label, next) =>
      driver.wait(
        async () => {
          if ((await counter()) === next) return true;
          await atRest();
          await clickButton(await find(driver, tour), label).catch(() => {});
          return driver
            .wait(async () => (await counter()) === next, 5000)
            .then(
              () => true,
              () => false,
            );
        },
        WAIT_MS,
        `tour at ${next}`,
      );
    for (let step = 2; step <= 5; step++) await advance("Next", `${step} / 5`);
    await advance("Done", null);
    await driver.wait(
      () => readJson(root, "config.json")?.tourCompleted === true,
      WAIT_MS,
      "tour completed",
    );
    assert.equal(readJson(root, "config.json").onboardingCompleted, true);
  });

  it("shows neither dialog nor tour after a restart", async () => {
    await app.quit();
    app = await launch(profile);
    const { driver } = app;
    await find(driver, '[data-slot="kpi-card"]', WAIT_MS);
    // The tour would be asked for 800 ms after start-up: look well after that.
    await driver.wait(() => driver.executeScript("return performance.now() > 3000"), WAIT_MS);
    const shown = await driver.findElements(
      By.css('[data-testid="onboarding-dialog"], [data-slot="guided-tour"]'),
    );
    assert.equal(shown.length, 0);
  });

  it("opens the dialog again from the settings page", async () => {
    const { driver } = app;
    await press(driver, await find(driver, '[data-tour="nav-app-settings"]', WAIT_MS));
    const restart = await driver.wait(
      until.elementLocated(By.xpath('//button[normalize-space(.)="Restart tour"]')),
      WAIT_MS,
    );
    await press(driver, restart);
    await find(driver, '[data-testid="onboarding-dialog"]', WAIT_MS);
    assert.equal(readJson(root, "config.json").onboardingCompleted, false);
    await driver.actions().sendKeys(selenium.Key.ESCAPE).perform();
    await driver.wait(
      () => readJson(root, "config.json")?.onboardingCompleted === true,
      WAIT_MS,
      "onboarding done again",
    );
  });
});
