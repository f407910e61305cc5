import type { Translate } from "../../i18n/use-i18n";
import type { ConnectorDefinition, MetricDefinition } from "../connectors/types";

// Display texts of catalogue records, falling back to their ids where a text is missing.

export function connectorName(t: Translate, connector: ConnectorDefinition): string {
  return t(connector.nameKey, { defaultValue: connector.id });
}

export function connectorDescription(t: Translate, connector: ConnectorDefinition): string {
  return t(connector.descriptionKey, { defaultValue: "" });
}

export function metricName(t: Translate, metric: MetricDefinition): string {
  return t(metric.nameKey, { defaultValue: metric.id });
}

export function metricDescription(t: Translate, metric: MetricDefinition): string {
  return t(metric.descriptionKey, { defaultValue: "" });
}
