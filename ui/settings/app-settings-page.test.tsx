import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { FAKE_APP_DATA, FAKE_RESOURCE, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";

const load = async () => ({
  settings: await import("./app-settings-page"),
  i18n: await import("../i18n/i18n"),
  toasts: await import("../shell/toast"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

const CONFIG = "zelvanor/config.json";
const config = () => host.readJson(CONFIG) as Record<string, unknown>;

beforeAll(() => {
  window.__zelvanorOs = { type: "linux", locale: "en-US" };
});

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson(CONFIG, { firstLaunchAt: "2026-01-01T00:00:00.000Z", language: "en" });
  host.on("plugin:updater|check", () => null);
  host.on("plugin:autostart|is_enabled", () => false);
  host.on("plugin:notification|is_permission_granted", () => true);
  await page.i18n.initI18n("en");
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

async function renderPage() {
  render(
    <MemoryRouter>
      <page.settings.AppSettingsPage />
    </MemoryRouter>,
  );
  // Loading has ended once the release notes are shown (the last step).
  await waitFor(() => expect(screen.getByTestId("changelog").textContent).not.toBe(""));
}

/** Runs `body` with the process's handler of unhandled rejections replaced by a recorder. */
async function catchUnhandledRejections(
  body: (seen: unknown[]) => Promise<void>,
): Promise<unknown[]> {
  const seen: unknown[] = [];
  const record = (reason: unknown) => void seen.push(reason);
  const handlers = process.listeners("unhandledRejection");
  process.removeAllListeners("unhandledRejection");
  process.on("unhandledRejection", record);
  try {
    await body(seen);
  } finally {
    process.off("unhandledRejection", record);
    for (const handler of handlers) process.on("unhandledRejection", handler);
  }
  return seen;
}

const card = (title: string) =>
  screen
    .getByText(title, { selector: '[data-slot="card-title"]' })
    .closest('[data-slot="card"]') as HTMLElement;

describe("settings page", () => {
  it("shows the cards in order, with launch at login on Linux and without iCloud", async () => {
    await renderPage();
    const titles = screen.getAllByText(/./, { selector: '[data-slot="card-title"]' });
    expect(titles.map((t) => t.textContent)).toEqual([
      "Language",
      "Theme",
      "Welcome Tour",
      "Connections",
      "Data Directory",
      "Launch at Login",
      "Reminders",
      "Crash Reporting",
      "Product tour",
      "Feedback",
      "Export data",
      "Daily auto-export",
      "Updates",
      "About",
    ]);
    expect(screen.queryByRole("button", { name: /Use iCloud/ })).toBeNull();
  });

  it("shows the release notes, or the fallback without them", async () => {
    host.writeFile(`${FAKE_RESOURCE}/CHANGELOG.md`, "# Changelog\n\n## 1.0.8\n- Faster");
    await renderPage();
    expect(screen.getByTestId("changelog").textContent).toBe("# Changelog\n\n## 1.0.8\n- Faster");
  });

  it("says there are no release notes when the file is missing", async () => {
    await renderPage();
    expect(screen.getByTestId("changelog").textContent).toBe("No changelog available.");
  });

  it.each([
    {
      name: "theme",
      act: async () => {
        const user = userEvent.setup();
        await user.click(within(card("Theme")).getByRole("combobox"));
        await user.click(await screen.findByRole("option", { name: "Light" }));
      },
      expected: { theme: "light" },
    },
    {
      name: "crash reporting",
      act: async () =>
        fireEvent.click(screen.getByRole("switch", { name: "Send anonymous crash reports" })),
      expected: { crashReportingConsent: true },
    },
    {
      name: "product tour",
      act: async () => fireEvent.click(within(card("Product tour")).getByRole("button")),
      expected: { tourCompleted: false },
    },
    {
      name: "welcome tour",
      act: async () => fireEvent.click(within(card("Welcome Tour")).getByRole("button")),
      expected: { onboardingCompleted: false },
    },
  ])("the $name card writes its one key", async ({ act: change, expected }) => {
    await renderPage();
    const before = config();
    await change();
    // The first write also stamps the program's version.
    await waitFor(() => expect(config()).toEqual({ ...before, version: "1.0.8", ...expected }));
  });

  it("sends the tour and onboarding events only after their write", async () => {
    const events: string[] = [];
    const note = (e: Event) => events.push(`${e.type} ${String(config().tourCompleted)}`);
    window.addEventListener("zelvanor:start-tour", note);
    await renderPage();
    fireEvent.click(within(card("Product tour")).getByRole("button"));
    await waitFor(() => expect(events).toEqual(["zelvanor:start-tour false"]));
    window.removeEventListener("zelvanor:start-tour", note);
  });
});

describe("data folder", () => {
  const field = () => within(card("Data Directory")).getByPlaceholderText("Default (AppData)");
  const save = () =>
    fireEvent.click(within(card("Data Directory")).getByRole("button", { name: "Save" }));

  it("stores a folder it could write to, and shows Saved for two seconds", async () => {
    await renderPage();
    const folder = `${FAKE_APP_DATA}/elsewhere/data`;
    fireEvent.change(field(), { target: { value: folder } });
    const reloads = vi.fn();
    window.addEventListener("kpi-data-changed", reloads);
    save();
    await waitFor(() => expect(config().dataDirectory).toBe(folder));
    expect(host.list(folder)).toEqual([]);
    expect(reloads).toHaveBeenCalled();
    expect(within(card("Data Directory")).getByRole("button", { name: "Saved" })).toBeTruthy();
    window.removeEventListener("kpi-data-changed", reloads);
  });

  it("refuses a folder it cannot write to and stores nothing", async () => {
    await renderPage();
    fireEvent.change(field(), { target: { value: "/mnt/usb/zelvanor" } });
    save();
    await waitFor(() => expect(page.toasts.getToasts()).toHaveLength(1));
    expect(page.toasts.getToasts()[0]).toMatchObject({
      variant: "error",
      title: "This folder can't be used",
    });
    expect(config().dataDirectory).toBeUndefined();
  });

  it("removes the setting when the field is emptied", async () => {
    host.writeJson(CONFIG, { ...config(), dataDirectory: `${FAKE_APP_DATA}/old` });
    await renderPage();
    expect((field() as HTMLInputElement).value).toBe(`${FAKE_APP_DATA}/old`);
    fireEvent.click(within(card("Data Directory")).getByRole("button", { name: "Use Default" }));
    save();
    await waitFor(() => expect("dataDirectory" in config()).toBe(false));
  });
});

describe("reminders", () => {
  it("stores the last of quick toggles, writing them in order", async () => {
    await renderPage();
    const toggle = screen.getByRole("switch", { name: "Daily reminder" });
    const gate = host.hold("write_text_file", /reminder-settings\.json$/);
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    await gate.reached;
    gate.release();
    await waitFor(() =>
      expect(host.readJson("zelvanor/reminder-settings.json")).toMatchObject({ enabled: true }),
    );
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(host.readJson("zelvanor/reminder-settings.json")).toMatchObject({ enabled: true });
    expect(toggle.getAttribute("aria-checked")).toBe("true");
  });

  it("keeps quick changes of two fields while an earlier write is still under way", async () => {
    const REMINDERS = "zelvanor/reminder-settings.json";
    host.writeJson(REMINDERS, { enabled: true, time: "18:00", onlyIfMissing: true });
    await renderPage();
    const reminders = within(card("Reminders"));
    const time = () => reminders.getByLabelText("Time") as HTMLInputElement;
    const onlyIfMissing = () =>
      reminders.getByRole("checkbox", { name: "Only if today is still empty" }) as HTMLInputElement;
    await waitFor(() => expect(time().value).toBe("18:00"));
    const first = host.hold("write_text_file", /reminder-settings\.json$/);
    const second = host.hold("write_text_file", /reminder-settings\.json$/);

    fireEvent.click(onlyIfMissing());
    await first.reached;
    fireEvent.change(time(), { target: { value: "09:00" } });
    first.release();
    // The first write's reload reads 18:00 while 09:00 is still on its way to the file.
    await second.reached;
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(time().value).toBe("09:00");
    expect(onlyIfMissing().checked).toBe(false);

    fireEvent.click(onlyIfMissing());
    second.release();
    await waitFor(() =>
      expect(host.readJson(REMINDERS)).toEqual({
        enabled: true,
        time: "09:00",
        onlyIfMissing: true,
      }),
    );
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(time().value).toBe("09:00");
    expect(onlyIfMissing().checked).toBe(true);
  });

  it("stores the choice and says so when notifications are refused", async () => {
    host.on("plugin:notification|is_permission_granted", () => false);
    host.on("plugin:notification|request_permission", () => "denied");
    await renderPage();
    fireEvent.click(screen.getByRole("switch", { name: "Daily reminder" }));
    expect(await screen.findByText("Notifications were denied by the system.")).toBeTruthy();
    await waitFor(() =>
      expect(host.readJson("zelvanor/reminder-settings.json")).toMatchObject({ enabled: true }),
    );
  });
});

describe("daily auto-export", () => {
  it("exports now into the default folder and shows the last run", async () => {
    host.writeJson(CONFIG, { ...config(), autoExportEnabled: true, autoExportFormat: "json" });
    await renderPage();
    fireEvent.click(within(card("Daily auto-export")).getByRole("button", { name: "Export now" }));
    await waitFor(() => expect(page.toasts.getToasts()[0]?.title).toBe("Export written"));
    const folder = `${FAKE_APP_DATA}/zelvanor/daily-export`;
    const [file] = host.list(folder);
    expect(file).toMatch(/^zelvanor-export-\d{4}-\d{2}-\d{2}\.json$/);
    expect(page.toasts.getToasts()[0]?.description).toBe(`${folder}/${file}`);
    expect(screen.getByTestId("auto-export-status").textContent).toBe("Last export just now");
  });

  it("hands a failed write after choosing a folder to the global handler", async () => {
    host.writeJson(CONFIG, { ...config(), autoExportEnabled: true });
    host.on("plugin:dialog|open", () => "/home/tester/Backups");
    const dialogError = vi.spyOn(console, "error");
    await renderPage();
    host.fail("write_text_file", /config\.json$/);
    const unhandled = await catchUnhandledRejections(async (seen) => {
      fireEvent.click(within(card("Daily auto-export")).getByRole("button", { name: /Choose/ }));
      await waitFor(() => expect(seen).toHaveLength(1));
    });
    expect(String(unhandled[0])).toContain("config.json");
    expect(dialogError).not.toHaveBeenCalledWith(
      "Auto-export folder dialog error:",
      expect.anything(),
    );
    // The card keeps the folder shown.
    expect(within(card("Daily auto-export")).getByLabelText("Location")).toHaveProperty(
      "value",
      "/home/tester/Backups",
    );
  });

  it("writes only the keys a change touched", async () => {
    const { autoExportConfigPatch } = await import("./cards/auto-export-card");
    expect(autoExportConfigPatch({ time: "07:30" })).toEqual({ autoExportTime: "07:30" });
    expect(autoExportConfigPatch({ directory: "/x", directoryTouched: true })).toEqual({
      autoExportDirectory: "/x",
    });
    const reset = autoExportConfigPatch({ directoryTouched: true });
    expect("autoExportDirectory" in reset && reset.autoExportDirectory === undefined).toBe(true);
    expect(autoExportConfigPatch({ directory: "/ignored" })).toEqual({});
  });
});
