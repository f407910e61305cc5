import {
  lazy,
  Suspense,
  type ComponentType,
  type LazyExoticComponent,
  type ReactNode,
} from "react";
import { Navigate, Route, Routes } from "react-router";
import { PageSkeleton } from "../kit/page-skeleton";
import { DashboardPage } from "../pages/dashboard/dashboard-page";

// The dashboard, the start page, comes with the frame: behind a fallback its reveal would wait
// (React holds back content that replaces a fallback for a moment after the fallback showed),
// and a start would wait for its chunk besides. Every other page is loaded on its first
// visit; the chart library comes with the pages that draw charts.

type Skeleton = "grid" | "detail" | "list";

type LazyPage = LazyExoticComponent<ComponentType>;

function page<K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K): LazyPage {
  return lazy(async () => ({ default: (await load())[name] as ComponentType }));
}

const ProjectsPage = page(() => import("../pages/projects/projects-page"), "ProjectsPage");
const ProjectDetailPage = page(
  () => import("../pages/projects/project-detail-page"),
  "ProjectDetailPage",
);
const KpiDetailPage = page(() => import("../pages/kpi-detail/kpi-detail-page"), "KpiDetailPage");
const EntryPage = page(() => import("../pages/entry/entry-page"), "EntryPage");
const ReportsPage = page(() => import("../pages/reports/reports-page"), "ReportsPage");
const LogsPage = page(() => import("../automation/logs/logs-page"), "LogsPage");
const AppSettingsPage = page(() => import("../settings/app-settings-page"), "AppSettingsPage");

function Lazy({ skeleton, children }: { skeleton: Skeleton; children: ReactNode }) {
  const loading = (
    <div data-slot="route-loading">
      <PageSkeleton variant={skeleton} />
    </div>
  );
  return <Suspense fallback={loading}>{children}</Suspense>;
}

/** The route table. No catch-all: an unknown path leaves the page area empty. */
export function AppRoutes() {
  const at = (skeleton: Skeleton, Page: ComponentType) => (
    <Lazy skeleton={skeleton}>
      <Page />
    </Lazy>
  );
  return (
    <Routes>
      <Route path="/" element={at("grid", DashboardPage)} />
      <Route path="/projects" element={at("grid", ProjectsPage)} />
      <Route path="/projects/:projectId" element={at("grid", ProjectDetailPage)} />
      <Route path="/kpi/:kpiId" element={at("detail", KpiDetailPage)} />
      <Route path="/entry" element={at("list", EntryPage)} />
      <Route path="/reports" element={at("list", ReportsPage)} />
      <Route path="/logs" element={at("list", LogsPage)} />
      {/* The old settings address; replaced so that Back does not bounce through it. */}
      <Route path="/settings" element={<Navigate to="/" replace />} />
      <Route path="/app-settings" element={at("list", AppSettingsPage)} />
    </Routes>
  );
}
