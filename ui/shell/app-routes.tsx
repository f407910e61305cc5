import { Navigate, Route, Routes } from "react-router";
import { LogsPage } from "../automation/logs/logs-page";
import { DashboardPage } from "../pages/dashboard/dashboard-page";
import { EntryPage } from "../pages/entry/entry-page";
import { KpiDetailPage } from "../pages/kpi-detail/kpi-detail-page";
import { ProjectDetailPage } from "../pages/projects/project-detail-page";
import { ProjectsPage } from "../pages/projects/projects-page";
import { ReportsPage } from "../pages/reports/reports-page";
import { AppSettingsPage } from "../settings/app-settings-page";

/** The route table. No catch-all: an unknown path leaves the page area empty. */
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardPage />} />
      <Route path="/projects" element={<ProjectsPage />} />
      <Route path="/projects/:projectId" element={<ProjectDetailPage />} />
      <Route path="/kpi/:kpiId" element={<KpiDetailPage />} />
      <Route path="/entry" element={<EntryPage />} />
      <Route path="/reports" element={<ReportsPage />} />
      <Route path="/logs" element={<LogsPage />} />
      {/* The old settings address; replaced so that Back does not bounce through it. */}
      <Route path="/settings" element={<Navigate to="/" replace />} />
      <Route path="/app-settings" element={<AppSettingsPage />} />
    </Routes>
  );
}
