import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("./page-load", () => ({ loadPageAt: vi.fn(), reloadPage: vi.fn() }));

// The handler slot is never cleared, so each case starts from a fresh module.
async function freshNavigation() {
  vi.resetModules();
  const navigation = await import("./navigation");
  const { loadPageAt } = await import("./page-load");
  return { ...navigation, loadPageAt: vi.mocked(loadPageAt) };
}

describe("navigateTo", () => {
  beforeEach(() => vi.clearAllMocks());

  it("before the frame has installed a handler, loads the page anew at the path", async () => {
    const { navigateTo, loadPageAt } = await freshNavigation();
    navigateTo("/logs");
    expect(loadPageAt).toHaveBeenCalledExactlyOnceWith("/logs");
  });

  it("with a handler, hands the path to it and leaves the address alone", async () => {
    const { navigateTo, setNavigateHandler, loadPageAt } = await freshNavigation();
    const first = vi.fn();
    const second = vi.fn();
    setNavigateHandler(first);
    setNavigateHandler(second);
    navigateTo("/app-settings");
    expect(second).toHaveBeenCalledExactlyOnceWith("/app-settings");
    expect(first).not.toHaveBeenCalled();
    expect(loadPageAt).not.toHaveBeenCalled();
  });
});
