import { awin } from "./definitions/awin";
import { ga4 } from "./definitions/ga4";
import { gsc } from "./definitions/gsc";
import { plausible } from "./definitions/plausible";
import { polar } from "./definitions/polar";
import { stripe } from "./definitions/stripe";
import type { ConnectorDefinition, MetricDefinition } from "./types";

// The fixed list of services a connector KPI reads from. Connector ids, metric ids and
// parameter keys are written into stored files, so they never change.

const CONNECTORS: readonly ConnectorDefinition[] = Object.freeze([
  gsc,
  ga4,
  plausible,
  polar,
  stripe,
  awin,
]);

export function listConnectors(): readonly ConnectorDefinition[] {
  return CONNECTORS;
}

export function getConnector(connectorId: string): ConnectorDefinition | undefined {
  return CONNECTORS.find((c) => c.id === connectorId);
}

export function getConnectorMetric(
  connectorId: string,
  metricId: string,
): MetricDefinition | undefined {
  return getConnector(connectorId)?.metrics.find((m) => m.id === metricId);
}

export function makeConnectorMetricId(connectorId: string, metricId: string): string {
  return `${connectorId}.${metricId}`;
}

/** Splits at the first dot; the metric id may hold further dots. */
export function parseConnectorMetricId(
  connectorMetricId: string,
): { connectorId: string; metricId: string } | undefined {
  const dot = connectorMetricId.indexOf(".");
  if (dot <= 0 || dot === connectorMetricId.length - 1) return undefined;
  return {
    connectorId: connectorMetricId.slice(0, dot),
    metricId: connectorMetricId.slice(dot + 1),
  };
}

export function resolveConnectorMetric(
  connectorMetricId: string,
): { connector: ConnectorDefinition; metric: MetricDefinition } | undefined {
  const parsed = parseConnectorMetricId(connectorMetricId);
  if (!parsed) return undefined;
  const connector = getConnector(parsed.connectorId);
  const metric = connector?.metrics.find((m) => m.id === parsed.metricId);
  return connector && metric ? { connector, metric } : undefined;
}
