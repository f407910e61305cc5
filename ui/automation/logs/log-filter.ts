import type { FetchLogItem } from "../../store/types";

// Which log items the page shows: all three filters must hold. Skipped runs count as errors.

export type SourceFilter = "all" | "bash" | "http";
export type ResultFilter = "all" | "success" | "error";

export interface LogFilters {
  kpi: string;
  source: SourceFilter;
  result: ResultFilter;
}

export const NO_FILTERS: LogFilters = { kpi: "all", source: "all", result: "all" };

/** Keeps the stored order (newest first). */
export function filterLog(log: readonly FetchLogItem[], filters: LogFilters): FetchLogItem[] {
  return log.filter(
    (item) =>
      (filters.kpi === "all" || item.kpiId === filters.kpi) &&
      (filters.source === "all" || item.source === filters.source) &&
      (filters.result === "all" || (filters.result === "success") === (item.success === true)),
  );
}
