import { afterEach, describe, expect, it, vi } from "vitest";
import { FakeHost } from "../../testing/fake-host";

// The platform is read once per page life: each case loads the modules afresh.
async function checkOn(osType: string, host: FakeHost, options?: { rethrow?: boolean }) {
  vi.resetModules();
  window.__zelvanorOs = { type: osType, locale: null };
  const { setTransport } = await import("../../bridge/invoke");
  setTransport(host.transport);
  const { checkForUpdate } = await import("./check-for-update");
  return checkForUpdate(options);
}

afterEach(() => vi.restoreAllMocks());

describe("checkForUpdate", () => {
  it("asks nothing on a system that is not a desktop", async () => {
    const host = new FakeHost().on("plugin:updater|check", () => ({ rid: 1, version: "9.0.0" }));
    expect(await checkOn("ios", host)).toEqual({ available: false, currentVersion: "" });
    expect(host.callsOf("plugin:updater|check")).toEqual([]);
  });

  it("passes the offer on, with missing notes as null", async () => {
    const host = new FakeHost().on("plugin:updater|check", () => ({
      rid: 4,
      version: "1.1.0",
      currentVersion: "1.0.8",
      body: null,
      date: null,
    }));
    const result = await checkOn("linux", host);
    expect(result).toMatchObject({ available: true, version: "1.1.0", currentVersion: "1.0.8" });
    expect(result.available && result.notes).toBeNull();
    expect(result.available && result.handle.rid).toBe(4);
  });

  it("is exactly not-available when nothing is offered", async () => {
    const host = new FakeHost().on("plugin:updater|check", () => null);
    expect(await checkOn("linux", host)).toEqual({ available: false, currentVersion: "" });
  });

  it("warns and reports nothing on failure, unless asked to rethrow", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const host = new FakeHost().on("plugin:updater|check", () => {
      throw new Error("update check failed: the server answered HTTP 500");
    });
    expect(await checkOn("linux", host)).toEqual({ available: false, currentVersion: "" });
    expect(warn).toHaveBeenCalledWith(
      "[Updater] check failed:",
      "update check failed: the server answered HTTP 500",
    );
    await expect(checkOn("linux", host, { rethrow: true })).rejects.toBe(
      "update check failed: the server answered HTTP 500",
    );
  });
});
