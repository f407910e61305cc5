// End-to-end journeys reach the connector engine through this; the host sets the flag only
// under WebDriver, so normal runs expose nothing. The engine loads on first use, keeping it
// out of the start-up bundle.

const connectorHooks = {
  fetchConnectorMetric: async (connectorMetricId: string, connectionId: string) => {
    const { fetchConnectorMetric } = await import("./connectors/engine");
    return fetchConnectorMetric({ connectorMetricId, connectionId });
  },
};

declare global {
  interface Window {
    __zelvanorConnectors?: typeof connectorHooks;
  }
}

if (window.__ZELVANOR_AUTOMATION__ === true) {
  window.__zelvanorConnectors = connectorHooks;
}

export {};
