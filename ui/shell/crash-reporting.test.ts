import type { BrowserOptions, ErrorEvent } from "@sentry/browser";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const kit = vi.hoisted(() => ({
  init: vi.fn<(options: BrowserOptions) => void>(),
  captureException: vi.fn<(error: unknown) => string>(),
  close: vi.fn<() => Promise<boolean>>(),
}));

vi.mock("@sentry/browser", () => ({
  init: kit.init,
  captureException: kit.captureException,
  close: kit.close,
}));

import {
  captureError,
  closeCrashReporting,
  CRASH_RELEASE,
  initCrashReporting,
  isEndpointConfigured,
} from "./crash-reporting";

const ENDPOINT = "https://0123456789abcdef0123456789abcdef@o12.ingest.example.io/34";

beforeEach(() => {
  vi.stubEnv("VITE_ZELVANOR_CRASH_DSN", ENDPOINT);
  kit.close.mockResolvedValue(true);
});

afterEach(async () => {
  await closeCrashReporting();
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
  kit.init.mockReset();
  kit.captureException.mockReset();
  kit.close.mockReset();
});

describe("initCrashReporting", () => {
  it("never loads the kit without consent or with the placeholder endpoint", async () => {
    // A fresh module graph that counts its own loads: a kit loaded by an earlier test is cached.
    vi.resetModules();
    const loaded = vi.fn();
    vi.doMock("@sentry/browser", () => {
      loaded();
      return { init: kit.init, captureException: kit.captureException, close: kit.close };
    });
    const fresh = await import("./crash-reporting");
    for (const consent of ["true", 1, undefined, null, false, {}]) {
      await fresh.initCrashReporting(consent);
    }
    vi.stubEnv("VITE_ZELVANOR_CRASH_DSN", "https://PLACEHOLDER@o0.ingest.sentry.io/0");
    await fresh.initCrashReporting(true);
    vi.stubEnv("VITE_ZELVANOR_CRASH_DSN", "");
    await fresh.initCrashReporting(true);

    expect(loaded).not.toHaveBeenCalled();
    fresh.captureError(new Error("x"));
    expect(kit.captureException).not.toHaveBeenCalled();
  });

  it("starts with consent exactly true: endpoint, release, no breadcrumbs, scrubbed events", async () => {
    await initCrashReporting(true);

    expect(kit.init).toHaveBeenCalledTimes(1);
    const options = kit.init.mock.calls[0][0];
    expect(options.dsn).toBe(ENDPOINT);
    expect(options.release).toBe(CRASH_RELEASE);
    expect(CRASH_RELEASE).toBe("zelvanor@1.0.8");
    expect(options.beforeBreadcrumb?.({ message: "click" })).toBeNull();
    const event = {
      message: "read /Users/anna/notes/a.txt",
      user: { id: "u" },
      exception: { values: [{ value: "at C:\\x\\y.js" }] },
    } as unknown as ErrorEvent;
    const sent = options.beforeSend?.(event, {}) as ErrorEvent;
    expect(sent.message).toBe("read <path>");
    expect(sent.user).toBeUndefined();
    expect(sent.exception?.values?.[0].value).toBe("at <path>");
  });

  it("does nothing on a second start, also while the first is still loading", async () => {
    await Promise.all([initCrashReporting(true), initCrashReporting(true)]);
    await initCrashReporting(true);
    expect(kit.init).toHaveBeenCalledTimes(1);
  });

  it("logs a failed start, stays off and tries again on the next call", async () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
    kit.init.mockImplementationOnce(() => {
      throw new Error("bad endpoint");
    });

    await initCrashReporting(true);
    expect(consoleError).toHaveBeenCalledWith("[telemetry] init failed", expect.any(Error));
    captureError(new Error("lost"));
    expect(kit.captureException).not.toHaveBeenCalled();

    await initCrashReporting(true);
    expect(kit.init).toHaveBeenCalledTimes(2);
    captureError("plain text failure");
    expect(kit.captureException).toHaveBeenCalledWith("plain text failure");
  });
});

describe("captureError and closeCrashReporting", () => {
  it("sends while running; after closing sends nothing; a new start runs again", async () => {
    await initCrashReporting(true);
    const error = new Error("render failed");
    captureError(error);
    expect(kit.captureException).toHaveBeenCalledWith(error);

    await closeCrashReporting();
    expect(kit.close).toHaveBeenCalledTimes(1);
    captureError(new Error("after close"));
    expect(kit.captureException).toHaveBeenCalledTimes(1);

    await initCrashReporting(true);
    expect(kit.init).toHaveBeenCalledTimes(2);
  });

  it("swallows failures of capture and close", async () => {
    await initCrashReporting(true);
    kit.captureException.mockImplementation(() => {
      throw new Error("transport down");
    });
    expect(() => captureError(new Error("x"))).not.toThrow();
    kit.close.mockRejectedValue(new Error("flush failed"));
    await expect(closeCrashReporting()).resolves.toBeUndefined();
    await initCrashReporting(true);
    expect(kit.init).toHaveBeenCalledTimes(2);
  });

  it("a close during loading keeps reporting off", async () => {
    const pending = initCrashReporting(true);
    await closeCrashReporting();
    await pending;
    expect(kit.init).not.toHaveBeenCalled();
    captureError(new Error("x"));
    expect(kit.captureException).not.toHaveBeenCalled();
  });
});

describe("isEndpointConfigured", () => {
  it.each([
    [ENDPOINT, true],
    ["https://PLACEHOLDER@o0.ingest.sentry.io/0", false],
    ["https://abcPLACEHOLDERdef@host/1", false],
  ])("%s → %s", (endpoint, expected) => {
    expect(isEndpointConfigured(endpoint)).toBe(expected);
  });
});
