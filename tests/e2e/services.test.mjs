// The shell services through the real bridge: file access and its scope, OS information,
// the version and launch at login.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { find, FRAME, keysTo, launch, makeHome, useAppOnOwnDisplay } from "./harness.mjs";

describe("shell services", () => {
  let profile;
  let app;
  before(async () => {
    profile = makeHome();
    // The host reads the locale from the environment it was started with.
    Object.assign(profile.env, { LC_ALL: "", LC_MESSAGES: "", LANG: "de_DE.UTF-8" });
    app = await launch(profile);
    await find(app.driver, FRAME);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
  });

  it("writes a file through the bridge under XDG_DATA_HOME", async () => {
    const contents = JSON.stringify({ name: "Umsätze 📈", value: 42 }, null, 2);
    const base = { baseDir: "AppData" };
    assert.deepEqual(
      await app.invoke("plugin:fs|mkdir", { path: "zelvanor", recursive: true, ...base }),
      {
        ok: true,
        value: null,
      },
    );
    const write = await app.invoke("plugin:fs|write_text_file", {
      path: "zelvanor/e2e.json",
      contents,
      ...base,
    });
    assert.deepEqual(write, { ok: true, value: null });
    assert.equal(readFileSync(join(profile.dataDir, "zelvanor/e2e.json"), "utf8"), contents);

    const batch = await app.invoke("plugin:fs|read_text_files", {
      paths: ["zelvanor/e2e.json", "zelvanor/missing.json"],
      ...base,
    });
    assert.deepEqual(batch, { ok: true, value: [contents, null] });
    const missing = await app.invoke("plugin:fs|read_text_file", {
      path: "zelvanor/missing.json",
      ...base,
    });
    assert.deepEqual(missing, {
      ok: false,
      error: `read_text_file failed: ${profile.dataDir}/zelvanor/missing.json: No such file or directory (os error 2)`,
    });
    const dir = await app.invoke("plugin:path|resolve_directory", { directory: "AppData" });
    assert.deepEqual(dir, { ok: true, value: profile.dataDir });
  });

  it("refuses a write outside the file-access scope", async () => {
    const outside = join(profile.home, "outside.txt");
    const absolute = await app.invoke("plugin:fs|write_text_file", {
      path: outside,
      contents: "x",
    });
    assert.deepEqual(absolute, {
      ok: false,
      error: `write_text_file failed: ${outside}: path is not allowed`,
    });
    const climbing = await app.invoke("plugin:fs|write_text_file", {
      path: "../../../outside.txt",
      contents: "x",
      baseDir: "AppData",
    });
    assert.equal(climbing.ok, false);
    assert.match(climbing.error, /path is not allowed$/);
    assert.equal(existsSync(outside), false);
  });

  it("reads the changelog from the resource folder and changes nothing there", async () => {
    const base = { baseDir: "Resource" };
    const changelog = await app.invoke("plugin:fs|read_text_file", {
      path: "CHANGELOG.md",
      ...base,
    });
    assert.equal(changelog.ok, true);
    assert.match(changelog.value, /## \[1\.0\.8\]/);
    const folder = await app.invoke("plugin:path|resolve_directory", { directory: "Resource" });
    assert.match(folder.value, /\/share\/zelvanor$/);
    for (const [op, args] of [
      ["write_text_file", { path: "CHANGELOG.md", contents: "x" }],
      ["rename", { oldPath: "CHANGELOG.md", newPath: "old.md" }],
      ["remove", { path: "CHANGELOG.md" }],
      ["mkdir", { path: "x" }],
    ]) {
      const reply = await app.invoke(`plugin:fs|${op}`, { ...args, ...base });
      assert.equal(reply.ok, false, op);
      assert.match(reply.error, /path is not allowed$/, op);
    }
    assert.match(readFileSync(join(folder.value, "CHANGELOG.md"), "utf8"), /## \[1\.0\.8\]/);
  });

  it("gives the page the OS type at document start, and the locale", async () => {
    const os = await app.driver.executeScript("return window.__zelvanorOs");
    assert.deepEqual(os, { type: "linux", locale: "de-DE" });
    assert.deepEqual(await app.invoke("plugin:os|locale"), { ok: true, value: "de-DE" });
    assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.0.8" });
  });

  it("switches launch at login with an autostart entry", async () => {
    const entry = join(profile.env.XDG_CONFIG_HOME, "autostart/zelvanor.desktop");
    assert.deepEqual(await app.invoke("plugin:autostart|enable"), { ok: true, value: null });
    assert.match(readFileSync(entry, "utf8"), /^Exec=".*zelvanor"$/m);
    assert.deepEqual(await app.invoke("plugin:autostart|is_enabled"), { ok: true, value: true });
    assert.deepEqual(await app.invoke("plugin:autostart|disable"), { ok: true, value: null });
    assert.equal(existsSync(entry), false);
  });

  it("refuses to open a link that is not mail, phone or web", async () => {
    const res = await app.invoke("plugin:shell|open", { url: "file:///etc/passwd" });
    assert.deepEqual(res, {
      ok: false,
      error: "open failed: only mailto:, tel:, http:// and https:// links are opened",
    });
  });

  it("refuses a mail link that a mail program would read with an attachment", async () => {
    const unreadable =
      "open failed: the mail link cannot be read safely (control characters, or a query that " +
      "mail programs would read differently)";
    for (const [url, error] of [
      ["mailto:a@b.example%3F?attach=/etc/passwd", unreadable],
      ["mailto:a@b?at%09tach=/etc/passwd", unreadable],
      ["mailto:a@b?subject=x%2526attach%253D/etc/passwd", unreadable],
      [
        "mailto:a@b?at\ttach=/etc/passwd",
        "open failed: only mailto:, tel:, http:// and https:// links are opened",
      ],
      [
        "mailto:a@b?at\ntach=/etc/passwd",
        "open failed: only mailto:, tel:, http:// and https:// links are opened",
      ],
    ]) {
      assert.deepEqual(await app.invoke("plugin:shell|open", { url }), { ok: false, error }, url);
    }
  });
});

describe("dialogs", () => {
  const ctx = useAppOnOwnDisplay();

  it("confirms a warning message box only with OK", async () => {
    const ask = () =>
      ctx.app.invoke("plugin:dialog|message", {
        message: "Delete the entry from 3 March? This cannot be undone.",
        title: "Delete entry",
        kind: "warning",
        buttons: "OkCancel",
      });
    let answer = ask();
    await keysTo(ctx.screen.display, "Delete entry", "Escape");
    assert.deepEqual(await answer, { ok: true, value: false });
    answer = ask();
    await keysTo(ctx.screen.display, "Delete entry", "Return");
    assert.deepEqual(await answer, { ok: true, value: true });
  });

  it("keeps a folder picked in the dialog writable, also after a restart", async () => {
    const folder = join(ctx.profile.home, "Exports");
    mkdirSync(folder);
    const before = await ctx.app.invoke("plugin:fs|write_text_file", {
      path: join(folder, "a.json"),
      contents: "1",
    });
    assert.equal(before.ok, false);

    const pick = ctx.app.invoke("plugin:dialog|open", {
      title: "Choose Data Directory",
      directory: true,
      recursive: true,
      defaultPath: folder,
    });
    await keysTo(ctx.screen.display, "Choose Data Directory", "Return");
    assert.deepEqual(await pick, { ok: true, value: folder });
    await ctx.app.invoke("plugin:fs|mkdir", {
      path: join(folder, "zelvanor/entries"),
      recursive: true,
    });
    const write = await ctx.app.invoke("plugin:fs|write_text_file", {
      path: join(folder, "zelvanor/entries/a.json"),
      contents: "1",
    });
    assert.deepEqual(write, { ok: true, value: null });

    await ctx.app.quit();
    ctx.app = await launch(ctx.profile);
    await find(ctx.app.driver, FRAME);
    const read = await ctx.app.invoke("plugin:fs|read_text_file", {
      path: join(folder, "zelvanor/entries/a.json"),
    });
    assert.deepEqual(read, { ok: true, value: "1" });
    const sibling = await ctx.app.invoke("plugin:fs|write_text_file", {
      path: `${folder}-old/a.json`,
      contents: "1",
    });
    assert.equal(sibling.ok, false);
  });

  it("opens the system's print dialog for the page", async () => {
    assert.deepEqual(await ctx.app.invoke("plugin:webview|print"), { ok: true, value: null });
    await keysTo(ctx.screen.display, "Print", "Escape");
    assert.deepEqual(await ctx.app.invoke("plugin:app|version"), { ok: true, value: "1.0.8" });
  });
});
