// The settings page in the real window: language and theme survive a restart, launch at
// login writes and removes the autostart entry, and "Export now" writes the export files.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  By,
  expectToastsClear,
  find,
  findWithText,
  hookValue,
  launch,
  makeHome,
  press,
  waitForValue,
} from "./harness.mjs";

const SETTINGS_URL = new URL("/app-settings", APP_URL).href;

/** The card whose title is one of `titles` (its English or German text). */
function card(driver, ...titles) {
  const test = titles.map((t) => `normalize-space()="${t}"`).join(" or ");
  return find(driver, `[data-slot="card"]:has([data-slot="card-title"])`).then(() =>
    driver.findElement(By.xpath(`//*[@data-slot="card"][.//*[@data-slot="card-title"][${test}]]`)),
  );
}

async function choose(driver, cardTitles, option) {
  const box = await card(driver, ...cardTitles);
  await box.findElement(By.css('[role="combobox"]')).click();
  const item = await findWithText(
    driver,
    '[role="option"]',
    (text) => text.trim() === option,
    `option ${option}`,
  );
  await item.click();
}

const waitForText = (driver, css, text) => findWithText(driver, css, text, `${css} with "${text}"`);

describe("settings page", () => {
  let profile;
  let app;
  before(async () => {
    profile = makeHome();
    app = await launch(profile, { path: "/app-settings" });
    await find(app.driver, '[data-testid="app-settings-page"]');
    await hookValue(app, "updateConfig", { onboardingCompleted: true, tourCompleted: true });
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("names no Mac, and its update card says this build checks for no updates", async () => {
    const { driver } = app;
    const box = await find(driver, '[data-testid="update-card"]');
    await driver.wait(
      async () => (await box.getText()).includes("This build doesn't check for updates"),
      10000,
      "the placeholder build's update text",
    );
    const page = await find(driver, '[data-testid="app-settings-page"]');
    const text = await page.getText();
    assert.ok(text.includes('"System" follows the system appearance.'), text);
    assert.doesNotMatch(text, /\bMac\b|macOS|Keychain|latest version/);
  });

  it("keeps German and the dark theme across a restart", async () => {
    const { driver } = app;
    await choose(driver, ["Language"], "Deutsch");
    await waitForText(driver, "h1", "App-Einstellungen");
    await choose(driver, ["Design"], "Dunkel");
    await driver.wait(
      async () =>
        (await driver.executeScript("return document.documentElement.dataset.theme")) === "dark",
      10000,
      "dark theme applied",
    );
    const configPath = join(profile.dataDir, "zelvanor", "config.json");
    await driver.wait(() => {
      const config = JSON.parse(readFileSync(configPath, "utf8"));
      return config.language === "de" && config.theme === "dark";
    }, 10000);

    await app.quit();
    app = await launch(profile, { path: "/app-settings" });
    await waitForText(app.driver, "h1", "App-Einstellungen");
    await waitForValue(
      app.driver,
      () => app.driver.executeScript("return document.documentElement.dataset.theme"),
      "dark",
      "dark theme after the restart",
    );
  });

  it("turns launch at login on and off", async () => {
    const { driver } = app;
    const entry = join(profile.env.XDG_CONFIG_HOME, "autostart", "zelvanor.desktop");
    const box = await card(driver, "Launch at Login", "Beim Anmelden starten");
    const toggle = await box.findElement(By.css('[role="switch"]'));
    await driver.wait(async () => (await toggle.getAttribute("aria-checked")) === "false", 10000);
    await press(driver, toggle);
    // The entry may be seen while it is still being written: wait for its whole first line.
    const written = () =>
      existsSync(entry) && /^\[Desktop Entry\]$/m.test(readFileSync(entry, "utf8"));
    await driver.wait(written, 10000, "autostart entry written");
    await driver.wait(async () => (await toggle.getAttribute("aria-checked")) === "true", 10000);
    await press(driver, toggle);
    await driver.wait(() => !existsSync(entry), 10000, "autostart entry removed");
  });

  it("exports now into the chosen folder", async () => {
    const { driver } = app;
    const folder = join(profile.dataDir, "backups");
    await hookValue(app, "updateConfig", {
      autoExportEnabled: true,
      autoExportFormat: "both",
      autoExportDirectory: folder,
    });
    await driver.get(SETTINGS_URL);
    const box = await card(driver, "Daily auto-export", "Täglicher Auto-Export");
    const button = await driver.wait(
      async () => {
        for (const b of await box.findElements(By.css("button")))
          if (["Export now", "Jetzt exportieren"].includes((await b.getText()).trim())) return b;
        return null;
      },
      10000,
      "Export now button",
    );
    await press(driver, button);
    await driver.wait(
      () => existsSync(folder) && readdirSync(folder).length === 2,
      15000,
      "two export files",
    );
    await expectToastsClear(driver);
    const names = readdirSync(folder).sort();
    assert.match(names[0], /^zelvanor-entries-\d{4}-\d{2}-\d{2}\.csv$/);
    assert.match(names[1], /^zelvanor-export-\d{4}-\d{2}-\d{2}\.json$/);
    assert.equal(JSON.parse(readFileSync(join(folder, names[1]), "utf8")).version, 1);
  });
});
