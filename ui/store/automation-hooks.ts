import { runAutoExport } from "./auto-export";
import { loadConfig, updateConfig } from "./config-store";
import { resetDataRoot } from "./data-root";
import { readEntriesForDates } from "./entry-files";
import { buildJsonExport } from "./export";
import { applyImport } from "./import";
import { loadEnrichedKpis, loadProjectSummaries } from "./kpi-enrichment";
import { createKpi, createProject, recordEntry } from "./mutations";
import { readKpiDefinitions, readProjects } from "./workspace-files";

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
};

const testHooks = {
  loadConfig,
  updateConfig,
  createProject,
  createKpi,
  recordEntry,
  readProjects,
  readKpiDefinitions,
  readEntries: async (days: string[]) => Object.fromEntries(await readEntriesForDates(days)),
  runAutoExport,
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
