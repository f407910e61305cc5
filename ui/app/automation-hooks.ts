import { runAllAutoKpis } from "../automation/runner";
import { setTransport } from "../bridge/invoke";
import { runAutoExport } from "../store/auto-export";
import { loadConfig, updateConfig } from "../store/config-store";
import { createConnection, listConnections } from "../store/connection-store";
import { resetDataRoot } from "../store/data-root";
import { readEntriesForDates, readLatestEntriesForDate } from "../store/entry-files";
import { buildJsonExport } from "../store/export";
import { applyImport } from "../store/import";
import {
  loadEnrichedKpi,
  loadEnrichedKpis,
  loadLatestKpis,
  loadProjectSummaries,
  readKpiEntriesForDate,
} from "../store/kpi-enrichment";
import { createKpi, createProject, recordEntry, updateKpi } from "../store/mutations";
import { readFetchLog, readKpiDefinitions, readProjects } from "../store/workspace-files";

// The load benchmark (bench/load.mjs) and the end-to-end journeys call the store through
// the real bridge. The host sets the flag only when it runs under WebDriver; normal runs
// expose nothing.

/**
 * Hands every bridge call the page makes to `onCall`, with its reply, until the returned
 * function is called. The benches count calls through it: the bridge's own `postMessage`
 * cannot be replaced from the page.
 */
function watchBridge(onCall: (message: string, reply: Promise<unknown>) => void): () => void {
  const handler = window.webkit?.messageHandlers?.bridge;
  if (!handler) throw new Error("The host bridge is not available");
  setTransport((message) => {
    const reply = handler.postMessage(message);
    onCall(message, reply);
    return reply;
  });
  return () => setTransport(null);
}

const benchHooks = {
  watchBridge,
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
