// What lies over the page, in the real window as the X server shows it. The window paints
// without compositing, so no backdrop blur is drawn: a dialog, a menu, the date picker and
// the bars must hide the page under them on their own. A fine checkerboard is laid under the
// surface and inverted between two captures of the screen; no pixel of the surface may follow
// it. Toasts leave the buttons pressed next free, and the card grid keeps its columns when
// the page's scroll bar comes and goes.
//
// ZELVANOR_E2E_SHOTS=<folder> keeps the captures there as PNG files, to look at.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import {
  APP_URL,
  button,
  By,
  clickReaches,
  expectToastsClear,
  find,
  findWithText,
  FRAME,
  hookValue,
  pressWhenReady,
  readJsonOrNull,
  typeInto,
  until,
  useApp,
  waitForValue,
} from "./harness.mjs";
import { captureScreen } from "./screen.mjs";

const WAIT = 20000;
const NARROW = { x: 0, y: 0, width: 900, height: 600 };
const WIDE = { x: 0, y: 0, width: 1280, height: 900 };
const shots = process.env.ZELVANOR_E2E_SHOTS;
if (shots) mkdirSync(shots, { recursive: true });

/** Captures the screen until two captures in a row are the same and `accept` takes it. */
async function settledCapture(accept = () => true, what = "a still screen") {
  const deadline = Date.now() + WAIT;
  let last = await captureScreen();
  for (;;) {
    const next = await captureScreen();
    if (next.equals(last) && accept(next)) return next;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${WAIT} ms`);
    last = next;
  }
}

// 2 px squares of black and white over the whole window, beneath whatever stacks above `z`.
const LAY_BOARD = `
  const [z, inverted] = arguments;
  let board = document.getElementById("e2e-board");
  if (!board) {
    board = document.createElement("div");
    board.id = "e2e-board";
    board.style.cssText = "position:fixed;inset:0;pointer-events:none;background-size:4px 4px";
    document.body.append(board);
    // A blinking caret would change the surface between the captures.
    const still = document.createElement("style");
    still.textContent = "* { caret-color: transparent !important; }";
    document.head.append(still);
  }
  board.style.zIndex = String(z);
  const [a, b] = inverted ? ["#fff", "#000"] : ["#000", "#fff"];
  board.style.backgroundImage = "repeating-conic-gradient(" + a + " 0 25%, " + b + " 0 50%)";
  const box = board.getBoundingClientRect();
  return { width: box.width, height: box.height };`;

/** Lays the board, flips it and returns the two settled captures. */
async function flipBoard(driver, z) {
  await driver.executeScript(LAY_BOARD, z, false);
  const before = await settledCapture();
  const size = await driver.executeScript(LAY_BOARD, z, true);
  // Every pixel of the board's uncovered part changes: wait until the screen shows that.
  const after = await settledCapture((next) => !next.equals(before), "inverted board");
  return { before, after, size };
}

/** Where the page's top left corner is on the screen: the board above everything, flipped. */
async function pageOrigin(driver) {
  const { before, after, size } = await flipBoard(driver, 2147483647);
  const box = before.changedBox(after);
  assert.ok(box, "the inverted board shows on the screen");
  assert.deepEqual([box.width, box.height], [size.width, size.height], "the board fills the page");
  return { x: box.x, y: box.y };
}

/** The element's box and corner radius in page pixels, once it has stopped moving. */
async function settledBox(driver, css) {
  const element = await find(driver, css, WAIT);
  await driver.wait(
    () => driver.executeScript("return arguments[0].getAnimations().length === 0", element),
    WAIT,
    `${css} still animating`,
  );
  return driver.executeScript(
    `const box = arguments[0].getBoundingClientRect();
     const radius = parseFloat(getComputedStyle(arguments[0]).borderTopLeftRadius) || 0;
     return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, radius };`,
    element,
  );
}

/**
 * Fails when a pixel of a surface (the elements matching `surfaces`, corners left out)
 * follows the board beneath it; the board sits just under the page's overlays (stack
 * level 50).
 */
async function assertHidesPage(driver, name, surfaces) {
  const origin = await pageOrigin(driver);
  const boxes = [];
  for (const css of surfaces) boxes.push({ css, ...(await settledBox(driver, css)) });
  const { before, after } = await flipBoard(driver, 49);
  if (shots) {
    before.savePng(join(shots, `${name}-a.png`));
    after.savePng(join(shots, `${name}-b.png`));
  }
  let shown = 0;
  for (let y = 0; y < before.height; y++)
    for (let x = 0; x < before.width; x++) if (before.differs(after, x, y)) shown++;
  for (const box of boxes) {
    // The outermost pixels are the edge's anti-aliasing, blended with what lies beneath.
    const left = Math.ceil(box.left) + origin.x + 1;
    const right = Math.floor(box.right) + origin.x - 2;
    const top = Math.ceil(box.top) + origin.y + 1;
    const bottom = Math.floor(box.bottom) + origin.y - 2;
    const r = Math.ceil(box.radius);
    let changed = 0;
    let most = 0;
    let inside = 0;
    for (let y = top; y <= bottom; y++)
      for (let x = left; x <= right; x++) {
        const dx = Math.min(x - left, right - x);
        const dy = Math.min(y - top, bottom - y);
        if (dx < r && dy < r) continue; // a rounded corner
        inside++;
        const delta = before.delta(after, x, y);
        if (delta > 2) changed++;
        most = Math.max(most, delta);
      }
    assert.ok(inside > 1000, `${box.css} is on the screen`);
    // Two paints of the same surface can differ by a few levels on a few anti-aliased edges
    // inside it; a surface that lets the board through changes nearly every pixel.
    assert.ok(
      changed <= inside / 1000 && most < 32,
      `${name}: ${changed} of ${inside} pixels of ${box.css} follow the page (by up to ${most})`,
    );
  }
  assert.ok(shown > 10000, `${name}: the board beside the surfaces was inverted`);
}

async function setTheme(app, theme, path) {
  const { driver } = app;
  await hookValue(app, "updateConfig", { theme });
  await driver.get(new URL(path, APP_URL).href);
  await find(driver, FRAME, WAIT);
  await waitForValue(
    driver,
    () => driver.executeScript("return document.documentElement.dataset.theme"),
    theme,
    "theme applied",
  );
}

describe("surfaces over the page", () => {
  const ctx = useApp({ windowSize: NARROW });

  for (const theme of ["dark", "light"]) {
    it(`hide what lies under them, ${theme}`, async () => {
      const { app } = ctx;
      const { driver } = app;
      let kpiId = (await hookValue(app, "readKpiDefinitions"))[0]?.id;
      if (!kpiId) {
        await hookValue(app, "createProject", "Growth", "");
        kpiId = await hookValue(app, "createKpi", "Revenue", "EUR", 1000, "up", null);
      }

      for (const [size, bar] of [
        [NARROW, "nav.glass-strong"],
        [WIDE, "aside[data-tour=sidebar]"],
      ]) {
        const label = `${theme}-${size.width}`;
        await driver.manage().window().setRect(size);
        await setTheme(app, theme, "/?new=1");
        await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=manual]"));
        await find(driver, "[data-testid=kpi-dialog] input", WAIT);
        await assertHidesPage(driver, `${label}-dialog`, ["[data-slot=dialog-content]", bar]);
        // Scrolled to its buttons, as the narrow window shows them.
        await driver.executeScript(
          "const d = document.querySelector('[data-slot=dialog-content]'); d.scrollTop = d.scrollHeight",
        );
        await assertHidesPage(driver, `${label}-dialog-end`, ["[data-slot=dialog-content]", bar]);
        await driver.executeScript("document.getElementById('e2e-board').remove()");

        await driver.get(`${APP_URL}kpi/${kpiId}`);
        await pressWhenReady(driver, By.css("[data-slot=move-kpi-trigger]"));
        await assertHidesPage(driver, `${label}-menu`, ["[data-testid=move-kpi-menu]", bar]);

        await driver.get(`${APP_URL}entry`);
        await pressWhenReady(driver, By.css("[data-slot=date-picker]"));
        await assertHidesPage(driver, `${label}-date-picker`, [
          "[data-slot=date-picker-content]",
          bar,
        ]);
      }
    });
  }

  for (const size of [NARROW, WIDE]) {
    it(`let two KPIs be created in a row, toasts aside, ${size.width} px`, async () => {
      const { app, profile } = ctx;
      const { driver } = app;
      const definitions = () =>
        readJsonOrNull(join(profile.dataDir, "zelvanor", "kpi-definitions.json")) ?? [];
      await driver.manage().window().setRect(size);
      const projectId = await hookValue(app, "createProject", `Team ${size.width}`, "");
      await driver.get(`${APP_URL}projects/${projectId}`);
      await find(driver, FRAME, WAIT);
      const count = definitions().length;

      // Toasts move out of the way of what opens later: each control is checked against the
      // toasts showing while it is there, and must take a click at its centre.
      const assertFree = async (element, what) => {
        await expectToastsClear(driver);
        assert.equal(await clickReaches(driver, element), true, `${what} can be pressed`);
      };
      for (const name of ["First", "Second"]) {
        const newKpi = await driver.wait(until.elementLocated(button("New KPI")), WAIT);
        await assertFree(newKpi, "New KPI");
        await newKpi.click();
        await pressWhenReady(driver, By.css("[data-testid=kpi-dialog] [data-source=manual]"));
        await typeInto(driver, "Name", `${name} ${size.width}`);
        await typeInto(driver, "Target", "10");
        const create = await driver.findElement(button("Create KPI"));
        await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", create);
        for (const control of await driver.findElements(By.css("[data-slot=dialog-footer] button")))
          await assertFree(control, `the dialog's ${await control.getText()}`);
        await create.click();
        const created = await findWithText(
          driver,
          "[data-slot=toast][data-variant=success]",
          `${name} ${size.width}`,
        );
        assert.ok(created, "the created KPI's toast");
        await expectToastsClear(driver, { seen: true });
        if (shots) (await captureScreen()).savePng(join(shots, `toast-${name}-${size.width}.png`));
      }
      await driver.wait(() => definitions().length === count + 2, WAIT, "both KPIs stored");
      assert.deepEqual(
        definitions()
          .slice(-2)
          .map((kpi) => [kpi.name, kpi.projectId]),
        [
          [`First ${size.width}`, projectId],
          [`Second ${size.width}`, projectId],
        ],
      );
    });
  }
});

describe("the card grid", () => {
  const ctx = useApp({ windowSize: { x: 0, y: 0, width: 1280, height: 800 } });

  it("keeps its columns when collapsing a group takes the scroll bar away", async () => {
    const { app } = ctx;
    const { driver } = app;
    const projectId = await hookValue(app, "createProject", "Ops", "");
    for (let i = 1; i <= 6; i++)
      await hookValue(app, "createKpi", `Company ${i}`, "", 10, "up", null);
    for (let i = 1; i <= 2; i++)
      await hookValue(app, "createKpi", `Ops ${i}`, "", 10, "up", projectId);
    await driver.get(APP_URL);
    const widths = () =>
      driver.executeScript(
        `const group = document.querySelector('[data-group="${projectId}"]');
         return [...(group?.querySelectorAll('[data-slot=kpi-card]') ?? [])]
           .map((card) => Math.round(card.getBoundingClientRect().width));`,
      );
    const scrolls = () =>
      driver.executeScript(
        "return document.documentElement.scrollHeight > document.documentElement.clientHeight",
      );
    await driver.wait(async () => (await widths()).length === 2, WAIT, "the project's cards");
    assert.equal(await scrolls(), true, "the page scrolls with every group open");
    const open = await widths();

    await pressWhenReady(driver, By.css('[data-group="company"] button[aria-expanded="true"]'));
    await driver.wait(async () => !(await scrolls()), WAIT, "the page no longer scrolls");
    // The layout without the scroll bar is the one read now.
    assert.deepEqual(await widths(), open, "the cards keep their width");
  });
});
