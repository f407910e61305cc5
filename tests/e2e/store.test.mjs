// The workspace written by the real page lands on disk in the documented layout and reads
// back after a restart; the theme choice survives a restart; the daily export is written.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { find, FRAME, hookValue, launch, makeHome, waitForValue } from "./harness.mjs";

const value = hookValue;

function todayKey() {
  const d = new Date();
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

describe("workspace on disk", () => {
  let profile;
  let app;
  before(async () => {
    profile = makeHome();
    app = await launch(profile);
    await find(app.driver, FRAME);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("writes settings, a project and an entry, and reads them back after a restart", async () => {
    const root = join(profile.dataDir, "zelvanor");
    await value(app, "updateConfig", { language: "de", onboardingCompleted: true });
    const projectId = await value(app, "createProject", "Umsatz", "Q1 push");
    const kpiId = await value(app, "createKpi", "MRR", "€", 1000, "up", projectId);
    const day = todayKey();
    await value(app, "recordEntry", kpiId, day, 12.5);

    const configText = readFileSync(join(root, "config.json"), "utf8");
    const config = JSON.parse(configText);
    assert.equal(config.language, "de");
    assert.equal(config.version, "1.0.8");
    const projectsText = readFileSync(join(root, "projects.json"), "utf8");
    for (const text of [configText, projectsText]) {
      assert.equal(text, JSON.stringify(JSON.parse(text), null, 2), "2-space JSON, no newline");
    }
    assert.deepEqual(
      JSON.parse(projectsText).map((p) => [p.id, p.name, p.status]),
      [[projectId, "Umsatz", "active"]],
    );
    const entryFiles = readdirSync(join(root, "entries"));
    assert.equal(entryFiles.length, 1);
    assert.match(entryFiles[0], new RegExp(`^${day}_${kpiId}_\\d+_\\d+-[a-z0-9]{8}\\.json$`));
    const entry = JSON.parse(readFileSync(join(root, "entries", entryFiles[0]), "utf8"));
    assert.equal(entry.kpiId, kpiId);
    assert.equal(entry.value, 12.5);

    await app.quit();
    app = await launch(profile);
    await find(app.driver, FRAME);
    assert.equal((await value(app, "loadConfig")).language, "de");
    assert.deepEqual(
      (await value(app, "readProjects")).map((p) => p.id),
      [projectId],
    );
    const entries = await value(app, "readEntries", [day]);
    assert.deepEqual(
      entries[day].map((e) => [e.kpiId, e.value]),
      [[kpiId, 12.5]],
    );
  });

  it("writes the daily export into the default export folder", async () => {
    const result = await value(app, "runAutoExport", {});
    assert.equal(result.files.length, 2);
    for (const file of result.files) {
      assert.ok(file.startsWith(join(profile.dataDir, "zelvanor")), file);
      assert.ok(existsSync(file), file);
    }
    const json = JSON.parse(readFileSync(result.files[0], "utf8"));
    assert.equal(json.version, 1);
    assert.equal(json.projects.length, 1);
    assert.ok(readFileSync(result.files[1], "utf8").startsWith("\ufeffkpiId,"));
  });
});

describe("theme across restarts", () => {
  let profile;
  let app;
  before(() => {
    profile = makeHome();
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  for (const theme of ["light", "dark"]) {
    it(`keeps ${theme} after a restart`, async () => {
      app = await launch(profile);
      await find(app.driver, FRAME);
      // What the settings page's theme select does.
      await app.driver.executeScript(
        `localStorage.setItem("zelvanor-theme", arguments[0]);`,
        theme,
      );
      await value(app, "updateConfig", { theme, onboardingCompleted: true });
      await app.quit();
      app = await launch(profile);
      await find(app.driver, FRAME);
      await waitForValue(
        app.driver,
        () => app.driver.executeScript("return document.documentElement.dataset.theme"),
        theme,
        "theme after restart",
      );
      await app.quit();
      app = null;
    });
  }
});
