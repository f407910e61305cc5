// The KPI pages in the real window: values typed on the entry page reach the KPI's page,
// its chart and history; a day's value is deleted through the native confirmation; the
// weekly report lists every KPI.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import {
  APP_URL,
  By,
  dayKey,
  expectToastsClear,
  find,
  hookValue,
  keysTo,
  selenium,
  until,
  useAppOnOwnDisplay,
} from "./harness.mjs";

const { Key } = selenium;

const todayKey = () => dayKey(new Date());

/** Values on disk per KPI id, from the entry files. */
function storedValues(root) {
  const values = {};
  let names;
  try {
    names = readdirSync(join(root, "entries")).filter((name) => name.endsWith(".json"));
  } catch {
    return values;
  }
  for (const name of names) {
    const entry = JSON.parse(readFileSync(join(root, "entries", name), "utf8"));
    (values[entry.kpiId] ??= []).push(entry.value);
  }
  return values;
}

const text = (element) => element.getAttribute("textContent");

/** Waits until the text that `read` gives matches `pattern`. */
async function waitForText(driver, read, pattern, message) {
  let last = "";
  await driver
    .wait(
      async () => {
        last = await read();
        return pattern.test(last);
      },
      10000,
      message,
    )
    .catch((error) => {
      throw new Error(`${error.message}; last text: ${last}`);
    });
}

/** Counted in the page, so that a re-render between finding and reading cannot interfere. */
const count = (driver, css) =>
  driver.executeScript("return document.querySelectorAll(arguments[0]).length", css);

describe("KPI pages", () => {
  // Tall enough that the history table sits inside the window, away from its edge.
  const ctx = useAppOnOwnDisplay({ windowSize: { x: 0, y: 0, width: 1280, height: 1000 } });

  it("records values, shows them on the KPI's page, deletes a day and reports the week", async () => {
    const { app, profile, screen } = ctx;
    const { driver } = app;
    const root = join(profile.dataDir, "zelvanor");
    await hookValue(app, "updateConfig", { onboardingCompleted: true, tourCompleted: true });
    const revenue = await hookValue(app, "createKpi", "Revenue", "EUR", 1000, "up", null);
    const signups = await hookValue(app, "createKpi", "Signups", "", 50, "up", null);
    await hookValue(app, "createProject", "Growth", "");
    const ops = await hookValue(app, "createProject", "Ops", "");

    await driver.get(APP_URL + "entry");
    await (await find(driver, 'input[aria-label="Revenue"]')).sendKeys("120");
    await (await find(driver, 'input[aria-label="Signups"]')).sendKeys("7");
    const saveAll = By.xpath("//button[contains(., 'Save All Entries')]");
    await (await driver.wait(until.elementLocated(saveAll), 10000)).click();
    await driver.wait(
      () => {
        const values = storedValues(root);
        return values[revenue]?.[0] === 120 && values[signups]?.[0] === 7;
      },
      10000,
      "both entry files written",
    );
    await expectToastsClear(driver, { seen: true });

    // A value of yesterday too: the chart draws a dot on each value (yesterday lies in the
    // KPI's year, hence on the chart, on every day but the first of the year).
    const yesterday = new Date();
    yesterday.setDate(yesterday.getDate() - 1);
    await hookValue(app, "recordEntry", revenue, dayKey(yesterday), 80);
    const drawnBefore = yesterday.getFullYear() === new Date().getFullYear() ? 1 : 0;
    const dots = () => count(driver, "[data-slot=trend-chart] .trend-dot");

    await driver.get(APP_URL + `kpi/${revenue}`);
    const row = await find(driver, `[data-slot=history-table] tr[data-date="${todayKey()}"]`);
    await waitForText(driver, () => text(row), /120/, "value in the history row");
    await driver.wait(async () => (await dots()) === 1 + drawnBefore, 10000, "a dot per value");
    const current = await find(driver, "[data-pill=current]");
    await waitForText(driver, () => text(current), /120/, "current value pill");

    const trash = await row.findElement(By.css('button[aria-label="Delete entry"]'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", trash);
    await trash.click();
    await keysTo(screen.display, "Delete entry", "Return");
    await driver.wait(
      () => storedValues(root)[revenue]?.join() === "80",
      10000,
      "today's entry removed",
    );
    await driver.wait(
      async () => (await count(driver, "[data-slot=history-table] tbody tr")) === 1,
      10000,
      "today's history row gone",
    );
    await driver.wait(async () => (await dots()) === drawnBefore, 10000, "today's dot gone");
    assert.deepEqual(storedValues(root)[signups], [7]);
    await expectToastsClear(driver);

    // Moved by keyboard alone: Enter opens the menu on the first project, Down goes to the
    // next, Enter moves the KPI there and gives focus back to the menu's button.
    const moveTo = await find(driver, "[data-slot=move-kpi-trigger]");
    await driver.executeScript("arguments[0].focus()", moveTo);
    await moveTo.sendKeys(Key.ENTER);
    await find(driver, "[role=menu]");
    await driver.wait(
      async () => (await text(driver.switchTo().activeElement())) === "Growth",
      10000,
      "the first project highlighted",
    );
    await driver.switchTo().activeElement().sendKeys(Key.ARROW_DOWN);
    await driver.wait(
      async () => (await text(driver.switchTo().activeElement())) === "Ops",
      10000,
      "Down highlights the next project",
    );
    await driver.switchTo().activeElement().sendKeys(Key.ENTER);
    const projectOf = () =>
      JSON.parse(readFileSync(join(root, "kpi-definitions.json"), "utf8")).find(
        (kpi) => kpi.id === revenue,
      )?.projectId;
    await driver.wait(() => projectOf() === ops, 10000, "the KPI moved to Ops");
    await driver.wait(
      async () =>
        (await driver.switchTo().activeElement().getAttribute("data-slot")) === "move-kpi-trigger",
      10000,
      "focus back on the menu's button",
    );
    await expectToastsClear(driver, { seen: true });

    await driver.get(APP_URL + "reports");
    const signupRow = await find(driver, `[data-kpi="${signups}"]`);
    const revenueRow = await find(driver, `[data-kpi="${revenue}"]`);
    await waitForText(driver, () => text(signupRow), /Signups/, "signups row");
    await waitForText(
      driver,
      async () => text(await signupRow.findElement(By.css("[data-slot=value]"))),
      /^7$/,
      "signups value",
    );
    await waitForText(
      driver,
      async () => text(await revenueRow.findElement(By.css("[data-slot=value]"))),
      /^80\.00$/,
      "revenue's value of yesterday",
    );

    // Around 16 million every value label of the chart reads whole: inside the chart's box,
    // and no two alike (cut at the left, 12000000 read 2000000 like the 2M mark).
    const reach = await hookValue(app, "createKpi", "Reach", "people", 16_000_000, "up", null);
    await hookValue(app, "recordEntry", reach, dayKey(yesterday), 15_400_000);
    await hookValue(app, "recordEntry", reach, todayKey(), 15_800_000);
    await driver.get(APP_URL + `kpi/${reach}`);
    const labels = () =>
      driver.executeScript(`
        const chart = document.querySelector("[data-slot=trend-chart] svg.recharts-surface");
        if (!chart) return null;
        const left = chart.getBoundingClientRect().left;
        return [...chart.querySelectorAll(".recharts-yAxis-tick-labels text")].map((label) => ({
          text: label.textContent,
          inside: label.getBoundingClientRect().left >= left,
        }));`);
    let shown = null;
    await driver.wait(
      async () => {
        shown = await labels();
        return shown?.some((label) => label.text === "16M") ?? false;
      },
      10000,
      "the chart's value labels",
    );
    assert.deepEqual(
      shown.map((label) => label.text),
      ["0", "2M", "4M", "6M", "8M", "10M", "12M", "14M", "16M"],
    );
    assert.ok(
      shown.every((label) => label.inside),
      JSON.stringify(shown),
    );
  });
});
