import { afterEach, describe, expect, it, vi } from "vitest";

async function freshPlatform() {
  vi.resetModules();
  return import("./platform");
}

afterEach(() => {
  delete window.__zelvanorOs;
});

describe("platform", () => {
  it.each([
    { type: "linux", macOS: false, desktop: true, automation: true },
    { type: "macos", macOS: true, desktop: true, automation: true },
    { type: "windows", macOS: false, desktop: true, automation: false },
    { type: "android", macOS: false, desktop: false, automation: false },
  ])("gates features for $type", async ({ type, macOS, desktop, automation }) => {
    window.__zelvanorOs = { type, locale: null };
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe(type);
    expect(await platform.isMacOS()).toBe(macOS);
    expect(await platform.isDesktop()).toBe(desktop);
    expect(await platform.supportsAutomation()).toBe(automation);
  });

  it("reads unknown when the host gave no type, and keeps it", async () => {
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe("unknown");
    expect(await platform.isDesktop()).toBe(false);
    expect(await platform.supportsAutomation()).toBe(false);
    window.__zelvanorOs = { type: "linux", locale: null };
    expect(await platform.getOsType()).toBe("unknown");
  });

  it("reads the type once per page life", async () => {
    window.__zelvanorOs = { type: "linux", locale: "de-DE" };
    const platform = await freshPlatform();
    expect(await platform.getOsType()).toBe("linux");
    window.__zelvanorOs = { type: "macos", locale: null };
    expect(await platform.isMacOS()).toBe(false);
  });
});
