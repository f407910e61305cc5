import type { KpiDirection, KpiPeriod, MetricKind } from "../../store/types";

// Stand-in until the connector catalogue lands (one connector, one metric); the lead
// replaces it with the real catalogue on merge.

export interface MetricDefaults {
  metricKind: MetricKind;
  direction: KpiDirection;
  unit: string;
  cronSchedule?: string;
  suggestedNameKey: string;
  period?: KpiPeriod;
}

export interface MetricDefinition {
  id: string;
  nameKey: string;
  descriptionKey: string;
  defaults: MetricDefaults;
}

export interface ConnectorDefinition {
  id: string;
  nameKey: string;
  descriptionKey: string;
  auth: { type: "google-service-account" | "bearer-token" | "header-api-key" | "none" };
  metrics: MetricDefinition[];
}

const CATALOGUE: ConnectorDefinition[] = [
  {
    id: "polar",
    nameKey: "connectors:polar.name",
    descriptionKey: "connectors:polar.description",
    auth: { type: "bearer-token" },
    metrics: [
      {
        id: "mrr",
        nameKey: "connectors:polar.metrics.mrr.name",
        descriptionKey: "connectors:polar.metrics.mrr.description",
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

export function listConnectors(): ConnectorDefinition[] {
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
