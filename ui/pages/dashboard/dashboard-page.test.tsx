import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useLocation } from "react-router";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { KpiDialogProps } from "../kpi-editor/kpi-dialog";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { alert, kpi, project, writeValue } from "../../testing/workspace-fixtures";

const editor = vi.hoisted(() => ({ opens: [] as (string | null | undefined)[] }));
vi.mock("../kpi-editor/kpi-dialog", async () => {
  const { useEffect } = await import("react");
  return {
    KpiDialog({ onOpenChange, defaultProjectId }: KpiDialogProps) {
      useEffect(() => void editor.opens.push(defaultProjectId), [defaultProjectId]);
      return (
        <div role="dialog" aria-label="editor">
          <button onClick={() => onOpenChange(false)}>close editor</button>
        </div>
      );
    },
  };
});

const load = async () => {
  const { initI18n } = await import("../../i18n/i18n");
  await initI18n("en");
  return {
    ...(await import("./dashboard-page")),
    ...(await import("../../store/calendar-days")),
    ...(await import("../../shell/toast")),
  };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let at = "";

function Where() {
  const location = useLocation();
  at = location.pathname + location.search;
  return null;
}

async function show(path = "/") {
  render(
    <MemoryRouter initialEntries={[path]}>
      <main>
        <page.DashboardPage />
      </main>
      <Where />
    </MemoryRouter>,
  );
  // Loaded: the welcome block, or the groups once the collapsed state has been read.
  await waitFor(() =>
    expect(document.querySelector('section, [data-slot="empty-state"]')).not.toBeNull(),
  );
}

const configWrites = () =>
  host
    .callsOf("plugin:fs|replace_text_file_if")
    .filter((args) => String(args.path).endsWith("config.json"));
const pills = () =>
  [...document.querySelectorAll('[data-slot="stat-pill"]')].map((p) => p.textContent);
const cards = () => document.querySelectorAll('[data-slot="kpi-card"]');

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  editor.opens = [];
  host.writeJson("zelvanor/config.json", {
    firstLaunchAt: "2026-01-01T00:00:00.000Z",
    onboardingCompleted: true,
    tourCompleted: true,
  });
});

afterEach(() => {
  cleanup();
  for (const t of page.getToasts()) page.dismissToast(t.id);
});

describe("a configured data folder that is missing at start", () => {
  it("is named with the way to choose it again, never shown as a fresh workspace", async () => {
    host.scope.push("/media/usb");
    host.mkdirs("/media/usb");
    host.writeJson("zelvanor/config.json", {
      ...(host.readJson("zelvanor/config.json") as object),
      dataDirectory: "/media/usb/kpis",
    });
    await show();
    expect(screen.getByText("Data folder not found")).toBeTruthy();
    expect(screen.getByText(/^\/media\/usb\/kpis is missing/)).toBeTruthy();
    expect(screen.getByRole("link", { name: "App Settings" }).getAttribute("href")).toBe(
      "/app-settings",
    );
    expect(screen.queryByText("Welcome to Zelvanor")).toBeNull();
    // Neither loading nor a save makes a fresh folder at the configured path.
    const { createProject } = await import("../../store/mutations");
    await expect(createProject("New", "")).rejects.toThrow(/folder moved or replaced/);
    expect(host.has("/media/usb/kpis")).toBe(false);
  });
});

describe("welcome layout", () => {
  it("offers project, KPI and template; a pack applied from it lands whole on the list", async () => {
    await show();
    expect(screen.getByText("Welcome to Zelvanor")).toBeTruthy();
    expect(pills()).toEqual([]);
    expect(screen.getByRole("link", { name: "Create project" }).getAttribute("href")).toBe(
      "/projects?new=1",
    );
    const opener = screen.getByRole("button", { name: "Use a template" });
    opener.focus();
    fireEvent.click(opener);
    const pack = await screen.findByText("SaaS Founder");
    // Hold the second KPI's write: by then the first has switched the page to its list.
    const first = host.hold("write_text_file", /kpi-definitions\.json$/);
    fireEvent.click(within(pack.closest("[data-pack]")!).getByRole("button"));
    await first.reached;
    const second = host.hold("write_text_file", /kpi-definitions\.json$/);
    first.release();
    await second.reached;
    await waitFor(() => expect(cards()).toHaveLength(1));
    expect(screen.getByText("Start from a template")).toBeTruthy();
    second.release();
    await waitFor(() => expect(cards()).toHaveLength(6));
    expect(page.getToasts()[0].title).toBe("Added 6 KPIs from the template");
    await waitFor(() => expect(screen.queryByText("Start from a template")).toBeNull());
    // The welcome block and its button are gone with the pack: focus goes to the page.
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole("heading", { level: 1 })),
    );
  });

  it("opens the editor for a company-wide KPI", async () => {
    await show();
    fireEvent.click(screen.getByRole("button", { name: "Create KPI" }));
    // The editor's code loads on first use.
    await waitFor(() => expect(editor.opens).toEqual([undefined]));
  });
});

describe("normal layout", () => {
  it("counts the ratings; at risk and off track only when present, no value never off track", async () => {
    const today = page.todayKey();
    host.writeJson("zelvanor/kpi-definitions.json", [
      kpi("on", { name: "On" }),
      kpi("risk", { name: "Risk" }),
      kpi("empty", { name: "Empty" }),
    ]);
    writeValue(host, today, "on", 120);
    writeValue(host, today, "risk", 95);
    await show();
    expect(pills()).toEqual(["3KPIs", "1On track", "1At risk"]);
    expect(screen.getByRole("button", { name: /Company-wide/ }).textContent).toMatch(/3 KPIs/);
  });

  it("shows an empty company group and each project, and orphans last without an add button", async () => {
    host.writeJson("zelvanor/projects.json", [project("p1")]);
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("lost", { projectId: "deleted" })]);
    await show();
    const titles = [...document.querySelectorAll("section h2")].map((h) => h.textContent);
    expect(titles).toEqual(["Company-wide", "p1", "Other"]);
    const adds = screen.getAllByRole("button", { name: "Create KPI" });
    expect(adds).toHaveLength(2);
    expect(adds[0].getAttribute("data-tour")).toBe("add-kpi");
    fireEvent.click(adds[1]);
    // The editor's code loads on first use.
    await waitFor(() => expect(editor.opens).toEqual(["p1"]));
  });

  it("renders hand-edited absurd numbers without crashing or showing NaN", async () => {
    const today = page.todayKey();
    host.writeJson("zelvanor/kpi-definitions.json", [
      kpi("huge", { target: 1e300, metricKind: "cumulative" }),
      kpi("negative", { target: -50 }),
      kpi("text", { target: "lots" as unknown as number }),
      kpi("inf", { target: Infinity }),
      kpi("custom", { period: "custom", periodStart: "9999-99-99", periodEnd: "x" }),
    ]);
    for (const id of ["huge", "negative", "text", "inf", "custom"])
      writeValue(host, today, id, 1e300);
    await show();
    expect(cards()).toHaveLength(5);
    expect(document.body.textContent).not.toMatch(/NaN|Infinity/);
  });

  it("renders the first screen's cards first, then every card of every group in order", async () => {
    const projects = ["p1", "p2", "p3"].map((id) => project(id));
    host.writeJson("zelvanor/projects.json", projects);
    host.writeJson(
      "zelvanor/kpi-definitions.json",
      projects.flatMap((p) =>
        Array.from({ length: 8 }, (_, i) => kpi(`${p.id}-${i}`, { projectId: p.id })),
      ),
    );
    // The number of cards after each change of the page, from the first card on.
    const counts: number[] = [];
    const observer = new MutationObserver(() => {
      if (cards().length > 0 && cards().length !== counts.at(-1)) counts.push(cards().length);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    await show();
    await waitFor(() => expect(cards()).toHaveLength(24));
    observer.disconnect();
    // jsdom's window (1024 × 768) has room for three rows of two.
    expect(counts).toEqual([6, 24]);
    const sections = [...document.querySelectorAll("section")];
    expect(sections.map((s) => s.dataset.group)).toEqual(["company", "p1", "p2", "p3"]);
    expect(sections.map((s) => s.querySelectorAll('[data-slot="kpi-card"]').length)).toEqual([
      0, 8, 8, 8,
    ]);
  });

  it("shows the groups only with the hint decided, so a late banner never pushes the cards", async () => {
    // Three company-wide KPIs and no project: the projects hint applies.
    const today = page.todayKey();
    host.writeJson(
      "zelvanor/kpi-definitions.json",
      ["a", "b", "c"].map((id) => kpi(id)),
    );
    for (const id of ["a", "b", "c"]) writeValue(host, today, id, 1);
    const hint = host.hold("exists", /reminder-settings\.json$/);
    // Whether the banner was there, for every change of the page that shows the groups.
    const bannerWithGroups: boolean[] = [];
    const observer = new MutationObserver(() => {
      if (document.querySelector("section"))
        bannerWithGroups.push(document.querySelector('[data-slot="hint-banner"]') !== null);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    render(
      <MemoryRouter>
        <page.DashboardPage />
      </MemoryRouter>,
    );
    await hint.reached;
    // The KPIs' values are read while the hint still waits.
    await waitFor(() =>
      expect(host.callsOf("plugin:fs|read_text_files").length).toBeGreaterThan(0),
    );
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(document.querySelector("section")).toBeNull();
    hint.release();
    await waitFor(() => expect(cards()).toHaveLength(3));
    observer.disconnect();
    expect(bannerWithGroups.length).toBeGreaterThan(0);
    expect(bannerWithGroups.every(Boolean)).toBe(true);
  });

  it("writes the collapsed groups once per click and reads them back at the next visit", async () => {
    host.writeJson("zelvanor/projects.json", [project("p1")]);
    await show();
    const toggle = (name: RegExp) => fireEvent.click(screen.getByRole("button", { name }));
    toggle(/^p1/);
    toggle(/Company-wide/);
    toggle(/^p1/);
    await waitFor(() => expect(configWrites()).toHaveLength(3));
    expect(host.readJson("zelvanor/config.json")).toMatchObject({
      collapsedDashboardGroups: ["company"],
    });
    cleanup();
    await show();
    const expanded = screen
      .getAllByRole("button", { expanded: true })
      .map((b) => b.querySelector("h2")?.textContent);
    expect(expanded).toEqual(["p1"]);
    expect(screen.getByRole("button", { name: /Company-wide/ }).getAttribute("aria-expanded")).toBe(
      "false",
    );
  });

  it("opens the editor once for ?new=1 and leaves the address at /", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("a")]);
    await show("/?new=1&tab=x");
    await waitFor(() => expect(at).toBe("/?tab=x"));
    expect(editor.opens).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "close editor" }));
    await act(() => Promise.resolve());
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(editor.opens).toHaveLength(1);
  });
});

describe("alerts", () => {
  it.each([
    [1, false],
    [2, true],
  ])("with %i alert(s) offers dismiss all: %s", async (count, offered) => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("k")]);
    host.writeJson(
      "zelvanor/alerts.json",
      Array.from({ length: count }, (_, i) => alert(`a${i}`, { newStatus: "off-track" })),
    );
    await show();
    expect(screen.getByText(count === 1 ? "1 alert" : "2 alerts")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Dismiss all" }) !== null).toBe(offered);
  });

  it("dismisses one alert and drops its row; focus stays in the alerts, then the page", async () => {
    host.writeJson("zelvanor/kpi-definitions.json", [kpi("k")]);
    host.writeJson("zelvanor/alerts.json", [alert("a1"), alert("a2", { kpiName: "Churn" })]);
    await show();
    const dismissOf = (id: string) =>
      within(document.querySelector<HTMLElement>(`[data-alert="${id}"]`)!).getByRole("button", {
        name: "Dismiss",
      });
    const row = document.querySelector('[data-alert="a2"]')!;
    expect(row.textContent).toMatch(/^Churnwentat risk/);
    dismissOf("a2").focus();
    fireEvent.click(dismissOf("a2"));
    await waitFor(() => expect(document.querySelector('[data-alert="a2"]')).toBeNull());
    expect(host.readJson("zelvanor/alerts.json")).toMatchObject([
      { id: "a1", dismissed: false },
      { id: "a2", dismissed: true },
    ]);
    await waitFor(() => expect(document.activeElement).toBe(dismissOf("a1")));
    fireEvent.click(dismissOf("a1"));
    await waitFor(() => expect(document.querySelector('[data-slot="alerts-panel"]')).toBeNull());
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole("heading", { level: 1 })),
    );
  });
});
