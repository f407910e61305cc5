// The page frame in the real window: sidebar, bottom bar, routes, the menu's shortcut, and
// where keyboard focus goes after a change of page and after saving an entry.
import assert from "node:assert/strict";
import { existsSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  By,
  find,
  launch,
  makeHome,
  pressKeys,
  selenium,
  waitForValue,
} from "./harness.mjs";

const manualKpi = (id, name) => ({
  id,
  projectId: null,
  name,
  unit: "",
  target: 100,
  direction: "up",
  period: "month",
  metricKind: "snapshot",
  source: "manual",
  createdAt: "2026-01-01T00:00:00.000Z",
});

/** The focused element's tag and text, or its aria-label for a field. */
const focused = (driver) =>
  driver.executeScript(
    "const e = document.activeElement; return e ? `${e.tagName} ${e.getAttribute('aria-label') ?? e.textContent}` : '';",
  );

const pathname = (driver) => driver.executeScript("return location.pathname");

async function waitForPath(driver, expected) {
  await driver.wait(async () => (await pathname(driver)) === expected, 10000, `path ${expected}`);
}

async function activeLabel(driver, container) {
  const links = await driver.findElements(By.css(`${container} a[aria-current="page"]`));
  return Promise.all(links.map((link) => link.getAttribute("textContent")));
}

describe("frame on a wide window", () => {
  let profile;
  let app;
  before(async () => {
    profile = makeHome();
    writeFileSync(
      join(profile.dataDir, "zelvanor", "kpi-definitions.json"),
      JSON.stringify([manualKpi("k1", "Revenue"), manualKpi("k2", "Signups")]),
    );
    app = await launch(profile, { windowSize: { width: 1280, height: 900 } });
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("moves between pages from the sidebar and back through the history", async () => {
    const { driver } = app;
    const sidebar = await find(driver, 'aside[data-tour="sidebar"]');
    await driver.wait(() => sidebar.isDisplayed(), 10000, "sidebar shown");
    await find(driver, '[data-testid="dashboard-page"]');
    await waitForValue(driver, () => activeLabel(driver, "aside"), ["Dashboard"], "active item");
    // The logo is a data image: it must pass the page's policy and parse as SVG.
    const logo = await sidebar.findElement(By.css('img[alt="Zelvanor"]'));
    await driver.wait(
      () =>
        driver.executeScript("return arguments[0].complete && arguments[0].naturalWidth > 0", logo),
      10000,
      "logo drawn",
    );

    for (const [label, path, page, heading] of [
      ["Projects", "/projects", "projects-page", "Projects"],
      ["Daily Entry", "/entry", "entry-page", "Daily Entry"],
      ["Fetch Log", "/logs", "logs-page", "Fetch Log"],
    ]) {
      await sidebar.findElement(By.xpath(`.//a[normalize-space()="${label}"]`)).click();
      await waitForPath(driver, path);
      await find(driver, `[data-testid="${page}"]`);
      await waitForValue(driver, () => activeLabel(driver, "aside"), [label], "active item");
      // The keyboard continues in the page, not in the sidebar.
      await waitForValue(driver, () => focused(driver), `H1 ${heading}`, "focus on the heading");
    }

    await driver.navigate().back();
    await waitForPath(driver, "/entry");
    await find(driver, '[data-testid="entry-page"]');
  });

  it("saves an entry with the keyboard and continues on the next row", async () => {
    const { driver } = app;
    await driver.get(APP_URL + "entry");
    const field = await find(driver, 'input[aria-label="Revenue"]');
    await field.click();
    await waitForValue(driver, () => focused(driver), "INPUT Revenue", "focus in Revenue");
    const { Key } = selenium;
    await driver.switchTo().activeElement().sendKeys("42", Key.TAB);
    await waitForValue(driver, () => focused(driver), "BUTTON Save", "focus on the row's save");
    await driver.switchTo().activeElement().sendKeys(Key.ENTER);
    await waitForValue(driver, () => focused(driver), "INPUT Signups", "focus on the next row");
    const entries = join(profile.dataDir, "zelvanor", "entries");
    await driver.wait(
      () => existsSync(entries) && readdirSync(entries).some((name) => name.includes("k1")),
      10000,
      "the entry file written",
    );
  });

  it("keeps focus in an open dialog and gives it back to the control that opened it", async () => {
    const { driver } = app;
    const { Key } = selenium;
    await driver.get(APP_URL + "kpi/k1");
    const add = await find(driver, '[data-testid="kpi-detail-page"] button[title="Add value"]');
    await driver.executeScript("arguments[0].focus()", add);
    await driver.switchTo().activeElement().sendKeys(Key.ENTER);
    await find(driver, '[data-testid="entry-value-dialog"]');
    const inDialog = () =>
      driver.executeScript(
        "return document.activeElement?.closest('[data-testid=\"entry-value-dialog\"]') !== null",
      );
    await driver.wait(inDialog, 10000, "focus in the dialog");
    for (let i = 0; i < 6; i += 1) {
      await driver.switchTo().activeElement().sendKeys(Key.TAB);
      assert.ok(await inDialog(), `focus left the dialog after ${i + 1} Tab presses`);
    }
    await driver.switchTo().activeElement().sendKeys(Key.ESCAPE);
    await waitForValue(driver, () => focused(driver), "BUTTON Add value", "focus on Add value");
  });

  it('replaces "/settings" with the dashboard', async () => {
    const { driver } = app;
    await driver.get(APP_URL + "settings");
    await waitForPath(driver, "/");
    await find(driver, '[data-testid="dashboard-page"]');
  });

  it('opens "/app-settings" from the menu shortcut Ctrl+,', async () => {
    const { driver } = app;
    await driver.get(APP_URL + "reports");
    await find(driver, '[data-testid="reports-page"]');
    pressKeys("ctrl+comma");
    await waitForPath(driver, "/app-settings");
    await find(driver, '[data-testid="app-settings-page"]');
    await waitForValue(driver, () => activeLabel(driver, "aside"), ["App Settings"], "active item");
  });
});

describe("frame on a narrow window", () => {
  let profile;
  let app;
  before(async () => {
    profile = makeHome();
    app = await launch(profile, { windowSize: { width: 900, height: 800 } });
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("shows the bottom bar instead of the sidebar below 1024 px, and the sidebar from there on", async () => {
    const { driver } = app;
    const bottomBar = await find(driver, "aside ~ nav");
    const sidebar = await find(driver, "aside");
    await waitForValue(
      driver,
      () => driver.executeScript("return window.innerWidth < 1024"),
      true,
      "narrow window",
    );
    const shown = async () => [await bottomBar.isDisplayed(), await sidebar.isDisplayed()];
    await waitForValue(driver, shown, [true, false], "bottom bar, no sidebar");

    await bottomBar.findElement(By.xpath(`.//a[normalize-space()="Reports"]`)).click();
    await waitForPath(driver, "/reports");
    await waitForValue(
      driver,
      () => activeLabel(driver, "aside ~ nav"),
      ["Reports"],
      "active item",
    );

    await driver.manage().window().setRect({ width: 1200, height: 800 });
    await driver.wait(
      () => driver.executeScript("return window.innerWidth >= 1024"),
      10000,
      "window widened",
    );
    await waitForValue(driver, shown, [false, true], "sidebar, no bottom bar");
  });
});
