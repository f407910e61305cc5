import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { Profiler, Suspense, useEffect, type ComponentType } from "react";
import { BrowserRouter, useParams } from "react-router";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { OnboardingDialogProps } from "../settings/onboarding/onboarding-dialog";
import type { AppConfig } from "../store/types";

vi.mock("../store/config-store", async (original) => ({
  ...(await original<typeof import("../store/config-store")>()),
  loadConfig: vi.fn(),
  updateConfig: vi.fn(),
}));
vi.mock("../store/mutations", () => ({ createKpi: vi.fn() }));
vi.mock("../automation/scheduler/scheduler", () => ({ startScheduler: vi.fn() }));
vi.mock("../settings/updates/check-for-update", () => ({ checkForUpdate: vi.fn() }));
vi.mock("../shell/crash-reporting", () => ({ captureError: vi.fn() }));

const dashboardMounts = vi.hoisted(() => ({ count: 0 }));
vi.mock("../pages/dashboard/dashboard-page", () => ({
  DashboardPage() {
    useEffect(() => void (dashboardMounts.count += 1), []);
    return <div data-testid="dashboard-page" />;
  },
}));
vi.mock("../pages/kpi-detail/kpi-detail-page", () => ({
  KpiDetailPage() {
    const { kpiId } = useParams();
    if (kpiId === "broken") throw new Error("history is not an array");
    return <div data-testid="kpi-detail-page" />;
  },
}));
// The frame is under test, not the pages: each stands in as an empty area with its test id.
vi.mock("../pages/projects/projects-page", () => ({
  ProjectsPage: () => <div data-testid="projects-page" />,
}));
vi.mock("../pages/projects/project-detail-page", () => ({
  ProjectDetailPage: () => <div data-testid="project-detail-page" />,
}));
vi.mock("../pages/entry/entry-page", () => ({
  EntryPage: () => <div data-testid="entry-page" />,
}));
vi.mock("../pages/reports/reports-page", () => ({
  ReportsPage: () => <div data-testid="reports-page" />,
}));
vi.mock("../settings/app-settings-page", () => ({
  AppSettingsPage: () => <div data-testid="app-settings-page" />,
}));
vi.mock("../settings/onboarding/onboarding-dialog", () => ({
  OnboardingDialog: ({ open, initialLanguage, onClose }: OnboardingDialogProps) =>
    open ? (
      <div role="dialog" data-language={initialLanguage}>
        <button onClick={onClose}>close onboarding</button>
      </div>
    ) : null,
}));

import { setTransport } from "../bridge/invoke";
import { startScheduler } from "../automation/scheduler/scheduler";
import { initI18n, setLanguage } from "../i18n/i18n";
import type { Update } from "../bridge/updater";
import { checkForUpdate } from "../settings/updates/check-for-update";
import { OPEN_ONBOARDING_EVENT, START_TOUR_EVENT } from "../settings/onboarding/onboarding-flow";
import { loadConfig, updateConfig } from "../store/config-store";
import { ErrorBoundary } from "../shell/error-boundary";
import { loadable } from "../shell/loadable";
import { navigateTo } from "../shell/navigation";
import { dismissToast, getToasts } from "../shell/toast";
import { pageAt, PageRoute } from "./app-routes";
import { AppShell } from "./app-shell";

const NO_UPDATE = { available: false, currentVersion: "" } as const;

let tourRequests = 0;
const countTour = () => (tourRequests += 1);

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const go = (path: string) => act(() => navigateTo(path));
const path = () => window.location.pathname + window.location.search;
const runs = () => vi.mocked(startScheduler).mock.calls.length;

async function renderFrame(
  at: string,
  config: AppConfig = { onboardingCompleted: true, tourCompleted: true },
  onCommit: () => void = () => {},
) {
  vi.mocked(loadConfig).mockResolvedValue(config);
  window.history.replaceState(null, "", at);
  render(
    <Profiler id="frame" onRender={onCommit}>
      <BrowserRouter>
        <AppShell />
      </BrowserRouter>
    </Profiler>,
  );
  await advance(0);
}

const sidebar = () => document.querySelector("aside")!;
const bottomBar = () => document.querySelector<HTMLElement>("aside ~ nav")!;
const activeLabels = (bar: HTMLElement) =>
  [...bar.querySelectorAll('a[aria-current="page"]')].map((a) => a.textContent);

// Pages load on first use; each is loaded here so the tests below see them at once.
async function loadEveryPage() {
  for (const at of [
    "/projects",
    "/projects/p1",
    "/kpi/k1",
    "/entry",
    "/reports",
    "/logs",
    "/app-settings",
  ])
    await pageAt(at)!.load();
}

// A page's first load compiles its modules: generous on a busy machine.
beforeAll(async () => {
  await initI18n("en");
  vi.mocked(loadConfig).mockResolvedValue({});
  await loadEveryPage();
}, 240_000);

beforeEach(() => {
  vi.useFakeTimers();
  vi.clearAllMocks();
  dashboardMounts.count = 0;
  tourRequests = 0;
  window.addEventListener(START_TOUR_EVENT, countTour);
  vi.mocked(updateConfig).mockResolvedValue(undefined);
  vi.mocked(checkForUpdate).mockResolvedValue(NO_UPDATE);
  // The host answers every bridge call; the frame only subscribes to "navigate".
  setTransport(async () => "");
});

afterEach(async () => {
  cleanup();
  window.removeEventListener(START_TOUR_EVENT, countTour);
  for (const t of getToasts()) dismissToast(t.id);
  await setLanguage("en");
  setTransport(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("start-up block", () => {
  it("runs at mount, again on a change of path or language, not on a change of query", async () => {
    await renderFrame("/");
    expect(runs()).toBe(1);
    expect(loadConfig).toHaveBeenCalledTimes(1);

    await go("/?new=1");
    expect(path()).toBe("/?new=1");
    expect(runs()).toBe(1);
    expect(dashboardMounts.count).toBe(1);

    await go("/projects");
    expect(runs()).toBe(2);
    await go("/");
    expect(runs()).toBe(3);
    expect(dashboardMounts.count).toBe(2);

    await act(() => setLanguage("de"));
    expect(runs()).toBe(4);
    expect(within(sidebar()).getByText("Projekte")).toBeTruthy();
    expect(loadConfig).toHaveBeenCalledTimes(4);
  });

  it("offers an update 5 seconds after the last change of path, and again on each later page", async () => {
    vi.mocked(checkForUpdate).mockResolvedValue({
      available: true,
      version: "1.1.0",
      currentVersion: "1.0.8",
      notes: null,
      handle: {} as Update,
    });
    await renderFrame("/");
    await advance(4000);
    await go("/reports");
    await advance(4999);
    expect(checkForUpdate).not.toHaveBeenCalled();
    await advance(1);
    expect(checkForUpdate).toHaveBeenCalledExactlyOnceWith();
    const toast = screen.getByRole("status");
    expect(toast.textContent).toContain("Update available");
    expect(toast.textContent).toContain("Version 1.1.0 is ready to install.");

    fireEvent.click(within(toast).getByRole("button", { name: "View" }));
    expect(path()).toBe("/app-settings");
    expect(screen.getByTestId("app-settings-page")).toBeTruthy();
    await advance(5000);
    expect(checkForUpdate).toHaveBeenCalledTimes(2);
  });

  it("shows nothing when no update is offered", async () => {
    await renderFrame("/");
    await advance(5000);
    expect(checkForUpdate).toHaveBeenCalledTimes(1);
    expect(getToasts()).toEqual([]);
  });

  it("asks for the tour 800 ms after each run while the tour is not completed", async () => {
    await renderFrame("/", { onboardingCompleted: true });
    await advance(799);
    expect(tourRequests).toBe(0);
    await advance(1);
    expect(tourRequests).toBe(1);
    await go("/entry");
    await advance(800);
    expect(tourRequests).toBe(2);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("opens onboarding at first start, with the stored language, and asks for no tour", async () => {
    await renderFrame("/", { language: "de" });
    expect(screen.getByRole("dialog").dataset.language).toBe("de");
    await advance(2000);
    expect(tourRequests).toBe(0);
  });

  it("closes onboarding through the flow and opens it again on the window event", async () => {
    await renderFrame("/", {});
    fireEvent.click(screen.getByRole("button", { name: "close onboarding" }));
    await advance(0);
    expect(updateConfig).toHaveBeenCalledExactlyOnceWith({ onboardingCompleted: true });
    expect(screen.queryByRole("dialog")).toBeNull();
    await advance(500);
    expect(tourRequests).toBe(1);

    await go("/reports");
    vi.mocked(loadConfig).mockResolvedValue({ onboardingCompleted: true, tourCompleted: true });
    act(() => void window.dispatchEvent(new Event(OPEN_ONBOARDING_EVENT)));
    expect(screen.getByRole("dialog")).toBeTruthy();
  });
});

describe("routes and navigation", () => {
  it('"/settings" replaces itself with the dashboard', async () => {
    await renderFrame("/reports");
    const before = window.history.length;
    await go("/settings");
    expect(path()).toBe("/");
    expect(screen.getByTestId("dashboard-page")).toBeTruthy();
    expect(window.history.length).toBe(before + 1);
  });

  it.each([
    ["/", "dashboard-page", "Dashboard"],
    ["/projects", "projects-page", "Projects"],
    ["/projects/p1", "project-detail-page", "Projects"],
    ["/kpi/k1", "kpi-detail-page", "Dashboard"],
    ["/entry", "entry-page", "Daily Entry"],
    ["/reports", "reports-page", "Reports"],
    ["/logs", "logs-page", "Fetch Log"],
    ["/app-settings", "app-settings-page", "App Settings"],
  ])("%s shows %s and marks %s in both bars", async (at, page, label) => {
    await renderFrame(at);
    expect(screen.getByTestId(page)).toBeTruthy();
    const expected = at.startsWith("/kpi/") ? [] : [label];
    expect(activeLabels(sidebar())).toEqual(expected);
    expect(activeLabels(bottomBar())).toEqual(expected);
  });

  it("moves between pages from the sidebar", async () => {
    await renderFrame("/");
    fireEvent.click(within(sidebar()).getByRole("link", { name: "Fetch Log" }));
    expect(path()).toBe("/logs");
    expect(screen.getByTestId("logs-page")).toBeTruthy();
    fireEvent.click(within(sidebar()).getByRole("link", { name: "Zelvanor Dashboard" }));
    expect(screen.getByTestId("dashboard-page")).toBeTruthy();
    // The stand-in pages have no heading: focus goes to the page area.
    await advance(5000);
    expect(document.activeElement).toBe(document.querySelector("main"));
  });

  it("keeps the navigation and leaves the page area empty on an unknown path", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    await renderFrame("/nowhere");
    expect(document.querySelector("main")!.childElementCount).toBe(0);
    expect(within(sidebar()).getAllByRole("link")).toHaveLength(7);
  });

  it("follows the host's navigate event", async () => {
    await renderFrame("/reports");
    await act(async () => window.__zelvanorBridge!.emit("navigate", '"/app-settings"'));
    expect(screen.getByTestId("app-settings-page")).toBeTruthy();
    expect(activeLabels(sidebar())).toEqual(["App Settings"]);
  });

  it("carries the tour anchors on the sidebar and the bottom bar", async () => {
    await renderFrame("/");
    const anchors = [...document.querySelectorAll("[data-tour]")].map((e) => [
      e.tagName,
      e.getAttribute("data-tour"),
    ]);
    expect(anchors).toEqual([
      ["ASIDE", "sidebar"],
      ["A", "nav-projects"],
      ["A", "nav-entry"],
      ["A", "nav-app-settings"],
      ["A", "nav-projects"],
      ["A", "nav-entry"],
      ["A", "nav-app-settings"],
    ]);
    expect(within(sidebar()).getByText("v1.0.8")).toBeTruthy();
  });
});

describe("error boundary in the frame", () => {
  it("shows the error screen for a throwing page and clears it on a change of path", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    await renderFrame("/kpi/broken");
    expect(screen.getByRole("alert").textContent).toContain("Something went wrong");
    expect(screen.getByText("history is not an array")).toBeTruthy();
    expect(log).toHaveBeenCalledWith("[ErrorBoundary]", expect.any(Error), expect.any(String));

    fireEvent.click(within(sidebar()).getByRole("link", { name: "Reports" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByTestId("reports-page")).toBeTruthy();
  });
});

describe("pages loaded on demand", () => {
  const routeLoading = () => document.querySelector('[data-slot="route-loading"]');

  function Page() {
    return <div data-testid="page" />;
  }

  /** A page's load that settles when the test says so; one entry in `settle` per load. */
  function controlledPage() {
    const settle: { resolve: (page: ComponentType) => void; reject: (error: Error) => void }[] = [];
    const page = loadable(
      () => new Promise<ComponentType>((resolve, reject) => settle.push({ resolve, reject })),
    );
    return { page, settle };
  }

  const visit = (page: ReturnType<typeof controlledPage>["page"]) =>
    render(
      <ErrorBoundary>
        <Suspense fallback={<p>suspended</p>}>
          <PageRoute page={page} skeleton="list" />
        </Suspense>
      </ErrorBoundary>,
    );

  // Every page was loaded before these tests (`loadEveryPage`).
  it.each([
    ["/kpi/k1", "kpi-detail-page"],
    ["/entry", "entry-page"],
    ["/projects", "projects-page"],
    ["/projects/p1", "project-detail-page"],
    ["/reports", "reports-page"],
    ["/logs", "logs-page"],
    ["/app-settings", "app-settings-page"],
  ])("%s, loaded, shows in the first commit after a navigation to it", async (at, testId) => {
    expect(pageAt(at)?.value).toBeDefined();
    const commits: { page: boolean; loading: boolean }[] = [];
    await renderFrame("/", undefined, () =>
      commits.push({ page: screen.queryByTestId(testId) !== null, loading: !!routeLoading() }),
    );
    commits.length = 0;
    await go(at);
    expect(commits[0]).toEqual({ page: true, loading: false });
  });

  it("the dashboard and unknown paths have no page to load", () => {
    expect(pageAt("/")).toBeUndefined();
    expect(pageAt("/bench-away")).toBeUndefined();
  });

  it("a page still loading shows the route's skeleton, then the page, without suspending", async () => {
    const { page, settle } = controlledPage();
    const ahead = page.load();
    visit(page);
    expect(routeLoading()).not.toBeNull();
    expect(screen.queryByText("suspended")).toBeNull();
    await act(async () => settle[0].resolve(Page));
    expect(screen.getByTestId("page")).toBeTruthy();
    expect(routeLoading()).toBeNull();
    // The load ahead and the visit shared one load.
    await expect(ahead).resolves.toBe(Page);
    expect(settle).toHaveLength(1);
  });

  it("a failed load shows in the error boundary; the next visit loads anew", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { page, settle } = controlledPage();
    // A load ahead that failed: the visit does not take its failure.
    const ahead = page.load();
    settle[0].reject(new Error("offline"));
    await expect(ahead).rejects.toThrow("offline");

    visit(page);
    expect(settle).toHaveLength(2);
    await act(async () => settle[1].reject(new Error("chunk missing")));
    expect(screen.getByRole("alert").textContent).toContain("chunk missing");
    cleanup();

    visit(page);
    expect(settle).toHaveLength(3);
    await act(async () => settle[2].resolve(Page));
    expect(screen.getByTestId("page")).toBeTruthy();
  });
});
