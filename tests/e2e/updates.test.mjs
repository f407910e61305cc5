// Signed updates in the real window: an update server on loopback offers a newer version.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { By, expectToastsClear, find, findWithText, launch, makeHome } from "./harness.mjs";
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
    const toast = await findWithText(
      driver,
      '[role="status"]',
      (text) =>
        text.includes("Update available") && /Version 9\.1\.0 is ready to install\./.test(text),
      "update toast with the offered version",
      20000,
    );
    await expectToastsClear(driver, { seen: true });
    await toast.findElement(By.xpath('.//button[normalize-space()="View"]')).click();
    const card = await find(driver, '[data-testid="update-card"]');
    let text = "";
    await driver
      .wait(
        async () => {
          text = await card.getText();
          return (
            text.includes("Version 9.1.0 is available") &&
            /You're on 1\.0\.8/.test(text) &&
            /Faster charts\nFewer clicks/.test(text)
          );
        },
        10000,
        "offered version, current version and notes on the card",
      )
      .catch((error) => {
        throw new Error(`${error.message}; the card reads: ${text}`);
      });
    assert.ok(server.requests.every((r) => r.url === "/api/update-check.php?c=TOKEN"));
  });
});
