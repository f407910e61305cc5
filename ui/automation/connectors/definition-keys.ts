import type {
  ConnectorParameter,
  MetricDefaults,
  MetricDefinition,
  ParameterValidator,
  RequestTemplate,
  SetupStep,
} from "./types";

// The catalogue's translation keys follow one pattern per connector; these build them.

export function parameter(
  connectorId: string,
  key: string,
  placeholder: string,
  validator: ParameterValidator,
): ConnectorParameter {
  const base = `connectors:${connectorId}.parameters.${key}`;
  return {
    key,
    labelKey: `${base}.label`,
    placeholder,
    helpKey: `${base}.help`,
    type: "text",
    required: true,
    validator,
  };
}

export function step(connectorId: string, n: number, linkUrl?: string): SetupStep {
  const base = `connectors:${connectorId}.setup.step${n}`;
  return {
    titleKey: `${base}.title`,
    bodyKey: `${base}.body`,
    ...(linkUrl ? { linkUrl, linkLabelKey: `${base}.linkLabel` } : {}),
  };
}

export const DAILY_AT_NINE = "0 9 * * *";

export function metric(
  connectorId: string,
  id: string,
  template: RequestTemplate,
  defaults: Omit<MetricDefaults, "suggestedNameKey" | "metricKind" | "cronSchedule"> &
    Partial<Pick<MetricDefaults, "cronSchedule">>,
): MetricDefinition {
  const base = `connectors:${connectorId}.metrics.${id}`;
  return {
    id,
    nameKey: `${base}.name`,
    descriptionKey: `${base}.description`,
    template,
    defaults: {
      metricKind: "snapshot",
      direction: defaults.direction,
      unit: defaults.unit,
      cronSchedule: defaults.cronSchedule ?? DAILY_AT_NINE,
      suggestedNameKey: `${base}.suggestedName`,
      period: defaults.period,
    },
  };
}
