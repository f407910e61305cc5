// Importing a JSON export into a fresh profile through the settings page and the system's file
// dialog, then opening the dashboard on what was imported. The file also holds a KPI the
// application cannot take (a target of 0), with values: the preview and the result name it,
// and none of its values is written.
import assert from "node:assert/strict";
import { readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import {
  APP_URL,
  By,
  dayKey,
  expectToastsClear,
  find,
  findWithText,
  pathTo,
  press,
  readJsonOrNull,
  useAppOnOwnDisplay,
} from "./harness.mjs";

const WAIT_MS = 30_000;
const KPIS = 12;
const DAYS = 60;
const LEFT_OUT = { id: "bugs", name: "Open bugs" };
const LEFT_OUT_LINES = [
  `KPI “${LEFT_OUT.name}”: the target must be a number greater than 0`,
  `${DAYS} values of KPI “${LEFT_OUT.name}”: its KPI is left out`,
];

const pad = (n) => String(n).padStart(2, "0");

/** An export document of two projects, their KPIs and a value per KPI and day up to today. */
function exportDocument() {
  const created = "2026-01-01T08:00:00.000Z";
  const projects = ["Sales", "Support"].map((name, p) => ({
    id: `proj${p}`,
    name,
    description: "",
    status: "active",
    createdAt: created,
  }));
  const kpiDefinitions = Array.from({ length: KPIS }, (_, n) => ({
    id: `kpi${pad(n)}`,
    projectId: projects[n % 2].id,
    name: `Imported ${n + 1}`,
    unit: "EUR",
    target: 1000,
    direction: "up",
    period: "month",
    metricKind: n % 2 === 0 ? "cumulative" : "snapshot",
    source: "manual",
    createdAt: created,
  }));
  const leftOut = { ...kpiDefinitions[0], ...LEFT_OUT, target: 0, direction: "down" };
  const entriesByDate = {};
  const today = new Date();
  for (let back = DAYS - 1; back >= 0; back--) {
    const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - back, 12);
    entriesByDate[dayKey(day)] = [...kpiDefinitions, leftOut].map((kpi, n) => ({
      kpiId: kpi.id,
      value: 10 + n + back,
      createdAt: new Date(day.getTime() + n * 1000).toISOString(),
    }));
  }
  return {
    projects,
    kpiDefinitions: [...kpiDefinitions, leftOut],
    entriesByDate,
    alerts: [],
    connections: [],
  };
}

/** Waits until the dialog's list of what is left out reads exactly `lines`. */
async function waitForLeftOut(driver, lines, what) {
  await driver.wait(
    async () => {
      try {
        const items = await driver.findElements(By.css('[data-testid="import-left-out"] li'));
        const texts = await Promise.all(items.map((item) => item.getText()));
        return texts.join("\n") === lines.join("\n");
      } catch (error) {
        if (error?.name === "StaleElementReferenceError") return false;
        throw error;
      }
    },
    WAIT_MS,
    what,
  );
}

describe("import", () => {
  const ctx = useAppOnOwnDisplay({
    path: "/app-settings",
    windowSize: { x: 0, y: 0, width: 1280, height: 1000 },
  });

  it("imports a JSON file into a fresh profile, naming what it leaves out, then shows it on the dashboard", async () => {
    const { app, profile, screen } = ctx;
    const { driver } = app;
    const file = join(profile.home, "zelvanor-export.json");
    writeFileSync(file, JSON.stringify(exportDocument(), null, 2));

    await find(driver, '[data-testid="app-settings-page"]', WAIT_MS);
    const open = await findWithText(
      driver,
      "button",
      (t) => t.trim() === "Import JSON",
      "button",
      WAIT_MS,
    );
    await press(driver, open);
    await pathTo(screen.display, "Import JSON", file);
    const apply = await findWithText(
      driver,
      "button",
      (t) => t.trim() === "Import",
      "Import",
      WAIT_MS,
    );
    await waitForLeftOut(
      driver,
      LEFT_OUT_LINES,
      "the preview names the left-out KPI and its values",
    );
    await press(driver, apply);
    await findWithText(
      driver,
      '[data-testid="import-result"]',
      (t) => t.includes("Import complete"),
      "the result in the dialog",
      WAIT_MS,
    );
    await waitForLeftOut(
      driver,
      LEFT_OUT_LINES,
      "the result names the left-out KPI and its values",
    );
    await press(driver, await find(driver, '[data-slot="dialog-footer"] button', WAIT_MS));
    await findWithText(
      driver,
      '[data-slot="toast"]',
      (t) => t.includes("Import complete"),
      "toast",
      WAIT_MS,
    );
    await expectToastsClear(driver, { seen: true });

    await (await find(driver, 'aside nav a[href="/"]')).click();
    await driver.wait(
      async () => (await driver.findElements(By.css('[data-slot="kpi-card"]'))).length === KPIS,
      WAIT_MS,
      "a card per imported KPI",
    );
    await driver.wait(
      async () =>
        (await driver.findElements(By.css('[data-slot="kpi-sparkline"] svg:first-child')))
          .length === KPIS,
      WAIT_MS,
      "every card's curve",
    );
    assert.equal(await driver.getCurrentUrl(), APP_URL);
    const root = join(profile.dataDir, "zelvanor");
    const kpis = readJsonOrNull(join(root, "kpi-definitions.json"));
    assert.equal(kpis?.length, KPIS);
    assert.ok(!kpis.some((kpi) => kpi.id === LEFT_OUT.id));
    const entryFiles = readdirSync(join(root, "entries"));
    assert.equal(entryFiles.length, KPIS * DAYS);
    const leftOutValues = entryFiles.filter(
      (name) => readJsonOrNull(join(root, "entries", name))?.kpiId === LEFT_OUT.id,
    );
    assert.deepEqual(leftOutValues, []);
  });
});
