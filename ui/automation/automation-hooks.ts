// End-to-end journeys reach the connector engine through this; the host sets the flag only
// under WebDriver, so normal runs expose nothing. The engine loads on first use, keeping it
// out of the start-up bundle.

const connectorHooks = {
  fetchConnectorMetric: async (connectorMetricId: string, connectionId: string) => {
    const { fetchConnectorMetric } = await import("./connectors/engine");
    return fetchConnectorMetric({ connectorMetricId, connectionId });
  },
};

// The schedule benchmark (bench/schedule.mjs) ticks the scheduler itself, on a clock it sets.
const schedulerHooks = {
  /** A tick; settles once the passes it ran or left waiting have ended. */
  runDueAutoKpis: async () => {
    const { runDueAutoKpis, whenAutoFetchIdle } = await import("./scheduler/scheduler");
    await runDueAutoKpis();
    await whenAutoFetchIdle();
  },
};

declare global {
  interface Window {
    __zelvanorConnectors?: typeof connectorHooks;
    __zelvanorScheduler?: typeof schedulerHooks;
  }
}

if (window.__ZELVANOR_AUTOMATION__ === true) {
  window.__zelvanorConnectors = connectorHooks;
  window.__zelvanorScheduler = schedulerHooks;
}

export {};
