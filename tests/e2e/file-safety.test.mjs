// Files the application cannot read are never overwritten: the real host refuses a settings or
// list file that is not UTF-8, the page moves it aside unchanged before writing, and says so.
// Nor is a folder written to once its path leads elsewhere.
import assert from "node:assert/strict";
import {
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import {
  APP_URL,
  By,
  callHook,
  expectToastsClear,
  find,
  findWithText,
  FRAME,
  hookValue,
  launch,
  makeHome,
  useApp,
  useDataFolder,
  waitWhileHolds,
} from "./harness.mjs";

/** A file as another program may save it: "März" in Latin-1, one byte that is no UTF-8. */
function latin1(before, after) {
  return Buffer.concat([Buffer.from(`${before}M`), Buffer.from([0xe4]), Buffer.from(`rz${after}`)]);
}

const CONFIG = latin1(
  '{"firstLaunchAt": "2024-01-01T00:00:00.000Z", "dataDirectory": "/srv/',
  '"}',
);
const PROJECTS = latin1('[{"id": "p1", "name": "', '", "status": "active"}]');

const asideOf = (folder, name) =>
  readdirSync(folder).filter((n) => n.startsWith(`${name}.corrupt-`));

/**
 * Waits until a toast shows `text` (its name by default); answers its text. A toast fading
 * in reads as "" at first, so the text is waited for too.
 */
async function toastNaming(driver, name, text = name) {
  let shown = "";
  const showing = (now) => now.includes(name) && now.includes(text) && Boolean((shown = now));
  await findWithText(
    driver,
    '[data-slot="toast"]',
    showing,
    `toast ${name} showing ${text}`,
    15000,
  );
  await expectToastsClear(driver, { seen: true });
  return shown;
}

const MOVED = "Folder moved or replaced";
const movedToast = `//*[@data-slot="toast"][contains(., "${MOVED}")]`;

describe("a file that is not UTF-8", () => {
  const ctx = useApp();

  it("is moved aside unchanged before the next write replaces it, with a toast naming it", async () => {
    const { driver } = ctx.app;
    const root = join(ctx.profile.dataDir, "zelvanor");
    await find(driver, FRAME);
    writeFileSync(join(root, "config.json"), CONFIG);
    writeFileSync(join(root, "projects.json"), PROJECTS);

    await hookValue(ctx.app, "updateConfig", { onboardingCompleted: true });
    const configToast = await toastNaming(driver, "config.json");
    const [configAside] = asideOf(root, "config.json");
    assert.ok(configToast.includes(configAside), configToast);
    assert.deepEqual(readFileSync(join(root, configAside)), CONFIG);
    assert.equal(
      JSON.parse(readFileSync(join(root, "config.json"), "utf8")).onboardingCompleted,
      true,
    );

    assert.deepEqual(await hookValue(ctx.app, "readProjects"), []);
    assert.deepEqual(asideOf(root, "projects.json"), [], "a read moves nothing");
    const created = await hookValue(ctx.app, "createProject", "New", "");
    await toastNaming(driver, "projects.json");
    const [projectsAside] = asideOf(root, "projects.json");
    assert.deepEqual(readFileSync(join(root, projectsAside)), PROJECTS);
    const projects = JSON.parse(readFileSync(join(root, "projects.json"), "utf8"));
    assert.deepEqual(
      projects.map((p) => p.id),
      [created],
    );
  });
});

const CONFIG_TOAST = '//*[@data-slot="toast"][contains(., "config.json")]';

describe("a first start whose page is loaded twice at once", () => {
  it("sets no valid settings file aside and shows no toast, start after start", async () => {
    const profile = makeHome({ firstRun: true });
    const app = await launch(profile);
    try {
      const { driver } = app;
      const root = join(profile.dataDir, "zelvanor");
      const config = join(root, "config.json");
      const settled = () => {
        try {
          return typeof JSON.parse(readFileSync(config, "utf8")).firstLaunchAt === "string";
        } catch {
          return false;
        }
      };
      for (let start = 0; start < 12; start++) {
        // A fresh start as far as the settings go; the second load follows the first after
        // a delay that moves across the first load's read and write of the file.
        rmSync(config, { force: true });
        await driver.get(`${APP_URL}?start=${start}`);
        await driver.executeScript(`setTimeout(() => location.reload(), ${start * 4});`);
        await driver.wait(() => existsSync(config), 15000, `start ${start}: no config.json`);
        await waitWhileHolds(
          driver,
          async () =>
            settled() &&
            asideOf(root, "config.json").length === 0 &&
            (await driver.findElements(By.xpath(CONFIG_TOAST))).length === 0,
          1500,
          `start ${start}: config.json set aside, unreadable or announced: ${readdirSync(root)}`,
          20000,
        );
      }
    } finally {
      await app.quit();
      profile.remove();
    }
  });
});

describe("a data folder moved while the application runs", () => {
  const ctx = useApp();

  it("gets no write at its new place, and the user is told once", async () => {
    const { driver } = ctx.app;
    await find(driver, FRAME);
    await hookValue(ctx.app, "createProject", "Before", "");
    const folder = ctx.profile.dataDir;
    const moved = `${folder}-moved`;
    renameSync(folder, moved);
    const kept = readFileSync(join(moved, "zelvanor", "projects.json"), "utf8");

    const refused = await callHook(ctx.app, "createProject", "After", "");
    assert.equal(refused.ok, false);
    assert.match(refused.error, /folder moved or replaced since it was opened/);
    await toastNaming(driver, MOVED, folder);
    assert.equal(readFileSync(join(moved, "zelvanor", "projects.json"), "utf8"), kept);
    assert.equal((await driver.findElements(By.xpath(movedToast))).length, 1);
  });
});

describe("a data folder inside a granted folder, moved while the application runs", () => {
  it("refuses each create, says so once and makes no empty folder at the old path", async () => {
    const profile = makeHome();
    const sync = join(profile.home, "Sync");
    const work = join(sync, "work");
    mkdirSync(work, { recursive: true });
    // Sync was picked in a dialog before; the data folder lies below it.
    useDataFolder(profile, work, { granted: sync });
    const app = await launch(profile);
    try {
      const { driver } = app;
      await find(driver, FRAME);
      await hookValue(app, "createProject", "Before", "");
      assert.equal(JSON.parse(readFileSync(join(work, "projects.json"), "utf8")).length, 1);
      renameSync(work, `${work}-moved`);

      for (const attempt of [1, 2]) {
        const refused = await callHook(app, "createProject", `After ${attempt}`, "");
        assert.equal(refused.ok, false, `attempt ${attempt}`);
        assert.match(refused.error, /folder moved or replaced since it was opened/);
        await toastNaming(driver, MOVED, work);
        assert.equal(existsSync(work), false, `attempt ${attempt}: ${work} made again`);
      }
      assert.equal((await driver.findElements(By.xpath(movedToast))).length, 1);
      const kept = JSON.parse(readFileSync(join(`${work}-moved`, "projects.json"), "utf8"));
      assert.deepEqual(
        kept.map((p) => p.name),
        ["Before"],
      );
    } finally {
      await app.quit();
      profile.remove();
    }
  });
});
