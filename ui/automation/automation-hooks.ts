// End-to-end journeys reach the connector engine and the connections card through these;
// the host sets the flag only under WebDriver, so normal runs expose nothing. Modules load
// on first use, keeping them out of the start-up bundle.

const connectorHooks = {
  fetchConnectorMetric: async (connectorMetricId: string, connectionId: string) => {
    const { fetchConnectorMetric } = await import("./connectors/engine");
    return fetchConnectorMetric({ connectorMetricId, connectionId });
  },
  /** Shows the connections card on its own, until a page hosts it. */
  mountConnectionsCard: async () => {
    const [{ createElement }, { createRoot }, { ConnectionsCard }] = await Promise.all([
      import("react"),
      import("react-dom/client"),
      import("./connections/connections-card"),
    ]);
    const host = document.createElement("div");
    host.id = "connections-card-host";
    host.className = "fixed inset-4 z-40 overflow-auto bg-background p-4";
    document.body.append(host);
    createRoot(host).render(createElement(ConnectionsCard));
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
