import type { RunResult } from "../../automation/runner";
import { i18n } from "../../i18n/i18n";
import type { ToastOptions, ToastVariant } from "../../shell/toast";

export interface RefreshToast {
  variant: ToastVariant;
  title: string;
  options: ToastOptions;
}

/** The toast that reports a batch of runs; `navigate` serves the toast's action. */
export function refreshToast(results: RunResult[], navigate: (path: string) => void): RefreshToast {
  const t = i18n.t.bind(i18n);
  if (results.length === 0) {
    return { variant: "info", title: t("dashboard:noAutoKPIs"), options: {} };
  }
  const skipped = results.filter((result) => result.skipped === true);
  const failed = results.filter((result) => result.error !== undefined && result.skipped !== true);
  const succeeded = results.filter((result) => result.value !== undefined).length;
  const description = (
    [
      ["dashboard:countSuccess", succeeded],
      ["dashboard:countFailed", failed.length],
      ["dashboard:countSkipped", skipped.length],
    ] as const
  )
    .filter(([, count]) => count > 0)
    .map(([key, count]) => t(key, { count }))
    .join(" · ");
  if (skipped.length > 0) {
    const path = `/kpi/${encodeURIComponent(skipped[0].kpiId)}?edit=1`;
    return {
      variant: "info",
      title: t("dashboard:autoKPIsUpdated"),
      options: { description, action: { label: t("kpi:approve"), onClick: () => navigate(path) } },
    };
  }
  if (failed.length > 0) {
    return {
      variant: "error",
      title: t("dashboard:autoKPIsWithErrors"),
      options: {
        description,
        action: { label: t("common:details"), onClick: () => navigate("/logs") },
      },
    };
  }
  return { variant: "success", title: t("dashboard:autoKPIsUpdated"), options: { description } };
}

export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
