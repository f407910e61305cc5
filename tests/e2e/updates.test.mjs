// Signed updates in the real window: an update server on loopback offers a newer version.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { By, find, launch, makeHome } from "./harness.mjs";
import { startLoopbackServer } from "./loopback.mjs";

describe("update offer", () => {
  let server;
  let profile;
  let app;
  before(async () => {
    server = await startLoopbackServer({
      "/api/update-check.php": {
        body: {
          version: "9.1.0",
          notes: "Faster charts\nFewer clicks",
          platforms: {
            "linux-x86_64": { url: "http://127.0.0.1:1/none", signature: "x" },
            "linux-aarch64": { url: "http://127.0.0.1:1/none", signature: "x" },
          },
        },
      },
    });
    profile = makeHome();
    profile.env.ZELVANOR_TEST_UPDATE_ENDPOINT = `${server.url}/api/update-check.php?c=TOKEN`;
    app = await launch(profile);
  });
  after(async () => {
    await app?.quit();
    profile?.remove();
    await server?.close();
  });

  it("toasts the offer at start and shows it with its notes on the settings card", async () => {
    const { driver } = app;
    const toast = await driver.wait(
      async () => {
        for (const el of await driver.findElements(By.css('[role="status"]')))
          if ((await el.getText()).includes("Update available")) return el;
        return null;
      },
      20000,
      "update toast",
    );
    assert.match(await toast.getText(), /Version 9\.1\.0 is ready to install\./);
    await toast.findElement(By.xpath('.//button[normalize-space()="View"]')).click();
    const card = await find(driver, '[data-testid="update-card"]');
    await driver.wait(
      async () => (await card.getText()).includes("Version 9.1.0 is available"),
      10000,
      "offered version on the card",
    );
    const text = await card.getText();
    assert.match(text, /You're on 1\.0\.8/);
    assert.match(text, /Faster charts\nFewer clicks/);
    assert.ok(server.requests.every((r) => r.url === "/api/update-check.php?c=TOKEN"));
  });
});
