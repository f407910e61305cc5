import { lazy } from "react";

// The editor (with its source tests) loads when a dashboard button first opens it, not
// before the dashboard's first paint.
export const LazyKpiDialog = lazy(async () => ({
  default: (await import("../kpi-editor/kpi-dialog")).KpiDialog,
}));
