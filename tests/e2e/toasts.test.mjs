// Toasts in the real window keep off the controls: after each action that raises one, at the
// window sizes users have (the narrow one with the bottom bar, and two with the sidebar), in
// English and German, no toast lies over a control of the page or of the dialog open then.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  APP_URL,
  By,
  expectToastsClear,
  find,
  FRAME,
  hookValue,
  launch,
  makeHome,
  press,
  selenium,
  pressWhenReady,
  until,
} from "./harness.mjs";
import { captureScreen } from "./screen.mjs";

const WAIT = 20000;
const SIZES = [
  { x: 0, y: 0, width: 900, height: 600 },
  { x: 0, y: 0, width: 1280, height: 900 },
  { x: 0, y: 0, width: 1920, height: 1080 },
];
// ZELVANOR_E2E_SHOTS=<folder> keeps a capture of the screen after each check there, to look at.
const shots = process.env.ZELVANOR_E2E_SHOTS;
if (shots) mkdirSync(shots, { recursive: true });

/** The check after an action, with a capture of the screen when asked for. */
async function checkToasts(driver, name, options) {
  await expectToastsClear(driver, options);
  if (shots) (await captureScreen()).savePng(join(shots, `${name}.png`));
}

const TEXTS = {
  en: { saveAll: "Save All Entries", addValue: "Add value" },
  de: { saveAll: "Alle Einträge speichern", addValue: "Wert eintragen" },
};

/** Types into the field as a user would, replacing what it holds. */
async function typeOver(driver, field, text) {
  await driver.executeScript("arguments[0].focus(); arguments[0].select()", field);
  await field.sendKeys(text);
}

for (const language of ["en", "de"]) {
  describe(`toasts, ${language}`, () => {
    const texts = TEXTS[language];
    let profile;
    let app;
    before(async () => {
      profile = makeHome();
      const settings = { onboardingCompleted: true, tourCompleted: true, language };
      writeFileSync(join(profile.dataDir, "zelvanor", "config.json"), JSON.stringify(settings));
      app = await launch(profile);
    });
    after(async () => {
      await app?.quit();
      profile?.remove();
    });

    for (const size of SIZES) {
      it(`keep off the controls at ${size.width}x${size.height}`, async () => {
        const { driver } = app;
        await driver.manage().window().setRect(size);
        await find(driver, FRAME, WAIT);
        // A workspace that fills the window: cards and entry rows reach its lower edge.
        const tag = `${size.width}`;
        const kpis = [];
        for (let i = 1; i <= 8; i++)
          kpis.push(await hookValue(app, "createKpi", `KPI ${tag} ${i}`, "EUR", 1000, "up", null));

        // Saving every entry at once: the toast must leave the save button and the rows free.
        await driver.get(`${APP_URL}entry`);
        for (let i = 0; i < kpis.length; i++) {
          const input = await find(driver, `input[aria-label="KPI ${tag} ${i + 1}"]`, WAIT);
          await typeOver(driver, input, String(10 + i));
        }
        await pressWhenReady(driver, By.xpath(`//button[contains(., '${texts.saveAll}')]`));
        const shot = `${language}-${size.width}`;
        await checkToasts(driver, `${shot}-entry`, { seen: true });

        // A value added on the KPI's page: its history grows by the newest row.
        await driver.get(`${APP_URL}kpi/${kpis[0]}`);
        await pressWhenReady(driver, By.css(`button[title="${texts.addValue}"]`));
        const value = await find(driver, "[data-testid=entry-value-dialog] input", WAIT);
        await typeOver(driver, value, "42");
        await value.sendKeys(selenium.Key.ENTER);
        await driver.wait(until.stalenessOf(value), WAIT, "the value dialog closes after the save");
        await checkToasts(driver, `${shot}-kpi`, { seen: true });

        // A KPI created from the dashboard, and the next one begun at once: the toast stays
        // off the dialog open now.
        await driver.get(`${APP_URL}?new=1`);
        await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=manual]"));
        const fields = await driver.wait(
          until.elementsLocated(By.css("[data-slot=kpi-goal] input")),
          WAIT,
        );
        await typeOver(driver, fields[0], `Created ${tag}`);
        await typeOver(driver, fields[2], "500");
        const create = await find(driver, "[data-slot=dialog-footer] button:last-child", WAIT);
        await press(driver, create);
        await driver.wait(until.stalenessOf(create), WAIT, "the KPI dialog closes");
        await checkToasts(driver, `${shot}-dashboard`, { seen: true });
        await pressWhenReady(driver, By.css("[data-tour=add-kpi]"));
        await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=manual]"));
        await find(driver, "[data-slot=kpi-goal] input", WAIT);
        // The toast of the KPI just created is still there on any but a stalled machine.
        await checkToasts(driver, `${shot}-next-kpi`);
        await driver.executeScript("document.querySelector('[data-slot=dialog-close]')?.click()");
      });
    }
  });
}
