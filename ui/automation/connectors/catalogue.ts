import type { ConnectorDefinition, MetricDefinition } from "./types";

// Stand-in until the connector catalogue lands (one connector, one metric); the lead
// replaces it with the real catalogue on merge.

const CATALOGUE: ConnectorDefinition[] = [
  {
    id: "polar",
    nameKey: "connectors:polar.name",
    descriptionKey: "connectors:polar.description",
    category: "revenue",
    iconKey: "polar",
    docsUrl: "https://docs.polar.sh/api-reference",
    auth: { type: "bearer-token", placeholder: "polar_oat_…" },
    parameters: [],
    setupGuide: [],
    metrics: [
      {
        id: "mrr",
        nameKey: "connectors:polar.metrics.mrr.name",
        descriptionKey: "connectors:polar.metrics.mrr.description",
        template: { method: "GET", url: "https://api.polar.sh/v1/metrics", jsonPath: "mrr" },
        defaults: {
          metricKind: "snapshot",
          direction: "up",
          unit: "€",
          cronSchedule: "0 8 * * *",
          suggestedNameKey: "connectors:polar.metrics.mrr.suggestedName",
          period: "month",
        },
      },
    ],
  },
];

export function listConnectors(): readonly ConnectorDefinition[] {
  return CATALOGUE;
}

export function getConnector(connectorId: string): ConnectorDefinition | undefined {
  return CATALOGUE.find((connector) => connector.id === connectorId);
}

export function makeConnectorMetricId(connectorId: string, metricId: string): string {
  return `${connectorId}.${metricId}`;
}

export function resolveConnectorMetric(
  connectorMetricId: string,
): { connector: ConnectorDefinition; metric: MetricDefinition } | undefined {
  const dot = connectorMetricId.indexOf(".");
  if (dot <= 0 || dot === connectorMetricId.length - 1) return undefined;
  const connector = getConnector(connectorMetricId.slice(0, dot));
  const metric = connector?.metrics.find((m) => m.id === connectorMetricId.slice(dot + 1));
  return connector && metric ? { connector, metric } : undefined;
}
