import { Suspense, type ComponentType, type ReactNode } from "react";
import { matchPath, Navigate, Route, Routes } from "react-router";
import { PageSkeleton } from "../kit/page-skeleton";
import { DashboardPage } from "../pages/dashboard/dashboard-page";
import { loadable, useLoaded, type Loadable } from "../shell/loadable";

// The dashboard, the start page, comes with the frame: behind a fallback its reveal would wait
// (React holds back content that replaces a fallback for a moment after the fallback showed),
// and a start would wait for its chunk besides. Every other page is loaded ahead once the start
// is over, or on its first visit; the chart library comes with the pages that draw charts. A
// page whose code is there renders at once; one still loading shows its skeleton until then.

type Skeleton = "grid" | "detail" | "list";

type Page = Loadable<ComponentType>;

function page<K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K): Page {
  return loadable(async () => (await load())[name]);
}

/** The lazily loaded pages, in the order they are loaded ahead: the cards link to the first. */
const PAGES: readonly { path: string; skeleton: Skeleton; page: Page }[] = [
  {
    path: "/kpi/:kpiId",
    skeleton: "detail",
    page: page(() => import("../pages/kpi-detail/kpi-detail-page"), "KpiDetailPage"),
  },
  {
    path: "/entry",
    skeleton: "list",
    page: page(() => import("../pages/entry/entry-page"), "EntryPage"),
  },
  {
    path: "/projects",
    skeleton: "grid",
    page: page(() => import("../pages/projects/projects-page"), "ProjectsPage"),
  },
  {
    path: "/projects/:projectId",
    skeleton: "grid",
    page: page(() => import("../pages/projects/project-detail-page"), "ProjectDetailPage"),
  },
  {
    path: "/reports",
    skeleton: "list",
    page: page(() => import("../pages/reports/reports-page"), "ReportsPage"),
  },
  {
    path: "/logs",
    skeleton: "list",
    page: page(() => import("../automation/logs/logs-page"), "LogsPage"),
  },
  {
    path: "/app-settings",
    skeleton: "list",
    page: page(() => import("../settings/app-settings-page"), "AppSettingsPage"),
  },
];

/** The lazily loaded page shown at `pathname`, if any. */
export function pageAt(pathname: string): Page | undefined {
  return PAGES.find(({ path }) => matchPath(path, pathname))?.page;
}

/** Loads the pages ahead, one after the other. */
export async function loadPages(): Promise<void> {
  for (const { page } of PAGES) await page.load().catch(() => undefined);
}

function RouteLoading({ skeleton }: { skeleton: Skeleton }) {
  return (
    <div data-slot="route-loading">
      <PageSkeleton variant={skeleton} />
    </div>
  );
}

/** A page loaded on demand: at once when its code is there, else after its skeleton. */
export function PageRoute({ page, skeleton }: { page: Page; skeleton: Skeleton }) {
  const Loaded = useLoaded(page);
  return Loaded ? <Loaded /> : <RouteLoading skeleton={skeleton} />;
}

// A page's own lazy parts still suspend to the route's boundary.
function Boundary({ skeleton, children }: { skeleton: Skeleton; children: ReactNode }) {
  return <Suspense fallback={<RouteLoading skeleton={skeleton} />}>{children}</Suspense>;
}

/** The route table. No catch-all: an unknown path leaves the page area empty. */
export function AppRoutes() {
  return (
    <Routes>
      <Route
        path="/"
        element={
          <Boundary skeleton="grid">
            <DashboardPage />
          </Boundary>
        }
      />
      {PAGES.map(({ path, skeleton, page }) => (
        <Route
          key={path}
          path={path}
          element={
            <Boundary skeleton={skeleton}>
              {/* Keyed: another page at the same place is a new mount, with its own load. */}
              <PageRoute key={path} page={page} skeleton={skeleton} />
            </Boundary>
          }
        />
      ))}
      {/* The old settings address; replaced so that Back does not bounce through it. */}
      <Route path="/settings" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
