import type { FetchLogItem, KpiDefinition } from "../store/types";

// Stand-in until the KPI runner is built: it runs nothing and reports no results.

/** The outcome of one KPI's run. */
export interface RunResult {
  kpiId: string;
  kpiName: string;
  value?: number;
  error?: string;
  skipped?: true;
}

export async function runAllAutoKpis(): Promise<RunResult[]> {
  return [];
}

export async function runKpiNow(_kpi: KpiDefinition): Promise<FetchLogItem | null> {
  return null;
}
