// The window, the embedded page and the bridge, end to end.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  APP_URL,
  find,
  FRAME,
  pressKeys,
  useApp,
  waitForValue,
  waitWhileHolds,
} from "./harness.mjs";

describe("host and bridge", () => {
  const ctx = useApp();

  it("shows the page in the window", async () => {
    const { driver } = ctx.app;
    const root = await find(driver, FRAME);
    await driver.wait(() => root.isDisplayed(), 10000, "page shown");
    await waitForValue(driver, () => driver.getTitle(), "Zelvanor", "window title");
  });

  it("serves the document for a deep route on reload", async () => {
    const { driver } = ctx.app;
    const path = () => driver.executeScript("return location.pathname");
    await driver.get(APP_URL + "kpi/abc");
    await find(driver, FRAME);
    await waitForValue(driver, path, "/kpi/abc", "deep route");
    await driver.navigate().refresh();
    await find(driver, FRAME);
    await waitForValue(driver, path, "/kpi/abc", "deep route after reload");
  });

  it("round-trips a command through the real bridge", async () => {
    const missing = await ctx.app.invoke("keychain_get", {});
    assert.deepEqual(missing, {
      ok: false,
      error:
        "invalid args `account` for command `keychain_get`: command keychain_get missing required key account",
    });
    const unknown = await ctx.app.invoke("no_such_command");
    assert.deepEqual(unknown, { ok: false, error: "Command no_such_command not found" });
  });

  it("refuses a plugin call that is not granted", async () => {
    const res = await ctx.app.invoke("plugin:shell|execute", { program: "sh" });
    assert.equal(res.ok, false);
    assert.match(res.error, /^plugin:shell\|execute not allowed/);
  });

  it("refuses navigation to another origin", async () => {
    await ctx.app.driver.get(APP_URL);
    await find(ctx.app.driver, FRAME);
    await ctx.app.driver.executeScript("location.href = 'http://127.0.0.1:9/elsewhere'");
    await waitWhileHolds(
      ctx.app.driver,
      async () => /^zelvanor:\/\/localhost\//.test(await ctx.app.driver.getCurrentUrl()),
      1000,
      "stays on the application's origin",
    );
  });
});

describe("application menu", () => {
  const ctx = useApp();

  it("Ctrl+, sends navigate with /app-settings to the page", async () => {
    await find(ctx.app.driver, FRAME);
    // A real key press through X, so it passes the window's menu shortcuts as a user's would.
    pressKeys("ctrl+comma");
    await ctx.app.driver.wait(
      async () =>
        (await ctx.app.driver.executeScript("return location.pathname")) === "/app-settings",
      10000,
    );
  });
});
