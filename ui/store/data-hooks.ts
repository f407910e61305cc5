import { missingDataFolder } from "./data-root";
import { readLatestEntriesForDate } from "./entry-files";
import {
  getProject,
  loadEnrichedKpi,
  loadEnrichedKpis,
  loadKpiDefinitions,
  loadLatestKpis,
  loadProjectKpis,
  loadProjects,
  loadProjectSummaries,
  readKpiEntriesForDate,
  statusTimeline,
  type KpiWithTimeline,
} from "./kpi-enrichment";
import { useAsyncData } from "./use-async-data";
import { readAlerts, readFetchLog, readReminderSettings } from "./workspace-files";

// The pages' data loaders. Their arguments (a route's id, the day taken at mount) are fixed
// for the page's life; a new route mounts the page afresh.

export const useEnrichedKpis = () => useAsyncData(loadEnrichedKpis);

/** Each KPI's history holds only the points its current value and trend need. */
export const useLatestKpis = () => useAsyncData(loadLatestKpis);

export const useProjectKpis = (projectId: string) => useAsyncData(() => loadProjectKpis(projectId));

export const useProjectSummaries = () => useAsyncData(loadProjectSummaries);

export const useProjects = () => useAsyncData(loadProjects);

/** The configured data folder's path when it was missing at start, else null. */
export const useMissingDataFolder = () => useAsyncData(missingDataFolder);

export const useKpiDefinitions = () => useAsyncData(loadKpiDefinitions);

/** Alerts not dismissed, newest first as stored. */
export const useActiveAlerts = () =>
  useAsyncData(async () => (await readAlerts()).filter((alert) => alert.dismissed !== true));

export const useLatestEntriesForDate = (date: string) =>
  useAsyncData(() => readLatestEntriesForDate(date));

export const useKpiWithTimeline = (kpiId: string) =>
  useAsyncData(async (): Promise<KpiWithTimeline | null> => {
    const kpi = await loadEnrichedKpi(kpiId);
    return kpi ? { kpi, timeline: statusTimeline(kpi) } : null;
  });

export const useProject = (projectId: string) => useAsyncData(() => getProject(projectId));

export const useFetchLog = () => useAsyncData(readFetchLog);

export const useReminderSettings = () => useAsyncData(readReminderSettings);

export const useKpiEntriesForDate = (kpiId: string, date: string) =>
  useAsyncData(() => readKpiEntriesForDate(kpiId, date));
