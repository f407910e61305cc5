import type { Translate } from "../../i18n/use-i18n";
import type { ConnectorCategory, ConnectorDefinition, MetricDefinition } from "../connectors/types";
import {
  connectorDescription,
  connectorName,
  metricDescription,
  metricName,
} from "./connector-texts";

// The library's search over connectors and their metrics, in the interface language.

export const connectorCategoryOrder: readonly ConnectorCategory[] = [
  "analytics",
  "revenue",
  "marketing",
  "development",
  "other",
];

export const comingSoonConnectors = [
  { id: "github", nameKey: "connectors:comingSoon.github", category: "development" as const },
];

export const searchKey = (text: string) => text.trim().toLowerCase();

export function metricMatches(t: Translate, metric: MetricDefinition, q: string): boolean {
  if (q === "") return true;
  return (
    metricName(t, metric).toLowerCase().includes(q) ||
    metricDescription(t, metric).toLowerCase().includes(q)
  );
}

export function connectorMatches(t: Translate, connector: ConnectorDefinition, q: string): boolean {
  if (q === "") return true;
  return (
    connectorName(t, connector).toLowerCase().includes(q) ||
    connectorDescription(t, connector).toLowerCase().includes(q) ||
    connector.metrics.some((m) => metricMatches(t, m, q))
  );
}

export interface ConnectorGroup {
  category: ConnectorCategory;
  connectors: ConnectorDefinition[];
}

/** Matching connectors by category, in category order; empty groups left out. */
export function groupConnectors(
  t: Translate,
  connectors: readonly ConnectorDefinition[],
  q: string,
): ConnectorGroup[] {
  const matching = connectors.filter((c) => connectorMatches(t, c, q));
  return connectorCategoryOrder
    .map((category) => ({
      category,
      connectors: matching.filter((c) => c.category === category),
    }))
    .filter((group) => group.connectors.length > 0);
}
