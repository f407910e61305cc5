import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n } from "../../i18n/i18n";
import { dismissToast, getToasts } from "../../shell/toast";
import { FakeHost, settle } from "../../testing/fake-host";
import { UpdateCard } from "./update-card";

const OFFER = { rid: 1, version: "1.1.0", currentVersion: "1.0.8", body: "Faster", date: null };

let host: FakeHost;

beforeAll(async () => {
  window.__zelvanorOs = { type: "linux", locale: "en-US" };
  await initI18n("en");
});

beforeEach(() => {
  host = new FakeHost().install();
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  for (const t of getToasts()) dismissToast(t.id);
  host.uninstall();
  vi.restoreAllMocks();
});

/** Mounts the card and waits for its silent check to end (the button leaves "Checking…"). */
async function mount() {
  render(<UpdateCard />);
  await screen.findByRole("button", { name: /Check now|Check again/ });
}

describe("UpdateCard", () => {
  it("says it is checking before the first check ends, then up to date", async () => {
    let answer!: (v: null) => void;
    host.on("plugin:updater|check", () => new Promise((r) => (answer = r)));
    render(<UpdateCard />);
    await act(settle);
    expect(screen.queryByText("You're on the latest version")).toBeNull();
    expect(screen.getAllByText("Checking…").length).toBeGreaterThan(0);
    await vi.waitFor(() => expect(answer).toBeTypeOf("function"));
    await act(async () => answer(null));
    expect(await screen.findByText("You're on the latest version")).toBeTruthy();
    expect(screen.getByText(/^Last checked at /)).toBeTruthy();
  });

  it("never reads a failed silent check as up to date", async () => {
    host.on("plugin:updater|check", () => {
      throw new Error("update check failed: Could not resolve hostname");
    });
    await mount();
    expect(screen.getByText("Not checked yet")).toBeTruthy();
    expect(screen.queryByText("You're on the latest version")).toBeNull();
    expect(screen.queryByText(/Last checked/)).toBeNull();
    expect(getToasts()).toEqual([]);
  });

  it("shows a failed asked-for check as an error toast and keeps the last result", async () => {
    let fail = false;
    host.on("plugin:updater|check", () => {
      if (fail) throw new Error("update check failed: offline");
      return null;
    });
    await mount();
    fail = true;
    fireEvent.click(screen.getByRole("button", { name: "Check now" }));
    await vi.waitFor(() => expect(getToasts()).toHaveLength(1));
    expect(getToasts()[0]).toMatchObject({
      variant: "error",
      title: "Update check failed",
      description: "update check failed: offline",
    });
    expect(screen.getByText("You're on the latest version")).toBeTruthy();
  });

  it("offers the update with its notes and returns to it when the install fails", async () => {
    host.on("plugin:updater|check", () => OFFER);
    let reject!: (e: Error) => void;
    host.on("plugin:updater|download_and_install", () => new Promise((_, r) => (reject = r)));
    await mount();
    expect(screen.getByText("Version 1.1.0 is available")).toBeTruthy();
    expect(screen.getByText("You're on 1.0.8")).toBeTruthy();
    expect(screen.getByText("Faster")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Download & install" }));
    await vi.waitFor(() => expect(reject).toBeTypeOf("function"));
    expect(screen.getByRole("button", { name: /Installing/ })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: /Check again/ })).toHaveProperty("disabled", true);
    expect(host.callsOf("plugin:updater|download_and_install")).toEqual([{ rid: 1 }]);
    host.emit("updater-download", { rid: 1, event: "Started", data: { contentLength: 1000 } });
    host.emit("updater-download", { rid: 1, event: "Progress", data: { chunkLength: 366 } });
    expect(await screen.findByText("37%")).toBeTruthy();
    await act(async () => reject(new Error("update install failed: signature check")));
    await vi.waitFor(() => expect(getToasts()).toHaveLength(1));
    expect(getToasts()[0]).toMatchObject({
      title: "Update install failed",
      description: "update install failed: signature check",
    });
    expect(screen.queryByTestId("update-progress")).toBeNull();
    expect(screen.getByRole("button", { name: "Download & install" })).toHaveProperty(
      "disabled",
      false,
    );
  });

  it("says a build with placeholder settings checks nothing, and asks no one", async () => {
    host.on("plugin:updater|configured", () => false);
    host.on("plugin:updater|check", () => null);
    render(<UpdateCard />);
    expect(await screen.findByText("This build doesn't check for updates")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Check now" })).toHaveProperty("disabled", true);
    expect(screen.queryByText("You're on the latest version")).toBeNull();
    expect(host.callsOf("plugin:updater|check")).toEqual([]);
  });
});
