import { metric, parameter, step } from "../definition-keys";
import { SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition, MetricTransform } from "../types";
import { validateSiteDomain } from "../validators";

const PERIOD = {
  month: "&period=month",
  year: "&period=custom&date={{firstDayOfYear}},{{today}}",
} as const;

function aggregate(
  id: string,
  span: "month" | "year",
  reportMetric: string,
  unit: string,
  options: { transform?: MetricTransform; direction?: "up" | "down" } = {},
) {
  const url =
    `${SERVICE_HOSTS.plausible}/api/v1/stats/aggregate?site_id={{siteId}}` +
    `${PERIOD[span]}&metrics=${reportMetric}`;
  return metric(
    "plausible",
    id,
    {
      method: "GET",
      url,
      jsonPath: `results.${reportMetric}.value`,
      ...(options.transform ? { transform: options.transform } : {}),
    },
    { direction: options.direction ?? "up", unit, period: span },
  );
}

export const plausible: ConnectorDefinition = {
  id: "plausible",
  nameKey: "connectors:plausible.name",
  descriptionKey: "connectors:plausible.description",
  category: "analytics",
  iconKey: "plausible",
  docsUrl: "https://plausible.io/docs/stats-api-v1",
  auth: { type: "bearer-token", placeholder: "your Plausible API key" },
  parameters: [parameter("plausible", "siteId", "example.com", validateSiteDomain)],
  setupGuide: [
    step("plausible", 1, "https://plausible.io/settings/api-keys"),
    step("plausible", 2),
    step("plausible", 3),
  ],
  metrics: [
    aggregate("visitors-month", "month", "visitors", "visitors"),
    aggregate("visitors-year", "year", "visitors", "visitors"),
    aggregate("pageviews-month", "month", "pageviews", "pageviews"),
    aggregate("pageviews-year", "year", "pageviews", "pageviews"),
    aggregate("bounce-rate-month", "month", "bounce_rate", "%", { direction: "down" }),
    aggregate("visit-duration-month", "month", "visit_duration", "min", {
      transform: "seconds-to-minutes",
    }),
  ],
};
