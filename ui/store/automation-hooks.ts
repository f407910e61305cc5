import { runAllAutoKpis } from "../automation/runner";
import { runAutoExport } from "./auto-export";
import { loadConfig, updateConfig } from "./config-store";
import { createConnection, listConnections } from "./connection-store";
import { resetDataRoot } from "./data-root";
import { readEntriesForDates, readLatestEntriesForDate } from "./entry-files";
import { buildJsonExport } from "./export";
import { applyImport } from "./import";
import {
  loadEnrichedKpi,
  loadEnrichedKpis,
  loadLatestKpis,
  loadProjectSummaries,
  readKpiEntriesForDate,
} from "./kpi-enrichment";
import { createKpi, createProject, recordEntry, updateKpi } from "./mutations";
import { readFetchLog, readKpiDefinitions, readProjects } from "./workspace-files";

// The load benchmark (bench/load.mjs) and the end-to-end journeys call the store through
// the real bridge. The host sets the flag only when it runs under WebDriver; normal runs
// expose nothing.

const benchHooks = {
  loadEnrichedKpis,
  loadProjectSummaries,
  buildJsonExport,
  applyImport,
  updateConfig,
  resetDataRoot,
  runAllAutoKpis,
  // The save path: a value saved, a KPI edited (bench/save-path.mjs).
  recordEntry,
  updateKpi,
  // The loads of the KPI page and of the entry page, all at once as the pages start them.
  loadKpiPageData: (kpiId: string, day: string) =>
    Promise.all([loadEnrichedKpi(kpiId), readProjects(), readKpiEntriesForDate(kpiId, day)]),
  loadEntryPageData: (day: string) =>
    Promise.all([readProjects(), loadLatestKpis(), readLatestEntriesForDate(day), readFetchLog()]),
};

const testHooks = {
  loadConfig,
  updateConfig,
  createProject,
  createKpi,
  recordEntry,
  readProjects,
  readKpiDefinitions,
  readFetchLog,
  readEntries: async (days: string[]) => Object.fromEntries(await readEntriesForDates(days)),
  runAutoExport,
  createConnection,
  listConnections,
  runAllAutoKpis,
};

declare global {
  interface Window {
    __ZELVANOR_AUTOMATION__?: boolean;
    __zelvanorBench?: typeof benchHooks;
    __zelvanorTest?: typeof testHooks;
  }
}

if (window.__ZELVANOR_AUTOMATION__ === true) {
  window.__zelvanorBench = benchHooks;
  window.__zelvanorTest = testHooks;
}
