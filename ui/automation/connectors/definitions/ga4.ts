import { metric, parameter, step } from "../definition-keys";
import { GOOGLE_SCOPES, GOOGLE_SERVICE_ACCOUNTS_CONSOLE, SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition, MetricTransform } from "../types";
import { validateNumericId } from "../validators";

const URL = `${SERVICE_HOSTS.analyticsData}/v1beta/properties/{{propertyId}}:runReport`;

function report(id: string, reportMetric: string, unit: string, transform?: MetricTransform) {
  const body =
    `{"dateRanges":[{"startDate":"{{firstDayOfMonth}}","endDate":"{{lastDayOfMonth}}"}],` +
    `"metrics":[{"name":"${reportMetric}"}]}`;
  return metric(
    "ga4",
    id,
    {
      method: "POST",
      url: URL,
      body,
      jsonPath: "rows[0].metricValues[0].value",
      ...(transform ? { transform } : {}),
    },
    { direction: "up", unit, period: "month" },
  );
}

export const ga4: ConnectorDefinition = {
  id: "ga4",
  nameKey: "connectors:ga4.name",
  descriptionKey: "connectors:ga4.description",
  category: "analytics",
  iconKey: "ga4",
  docsUrl: "https://developers.google.com/analytics/devguides/reporting/data/v1/rest",
  auth: { type: "google-service-account", scope: GOOGLE_SCOPES.analytics },
  parameters: [parameter("ga4", "propertyId", "123456789", validateNumericId)],
  setupGuide: [
    step("ga4", 1, GOOGLE_SERVICE_ACCOUNTS_CONSOLE),
    step("ga4", 2, "https://console.cloud.google.com/apis/library/analyticsdata.googleapis.com"),
    step("ga4", 3, "https://analytics.google.com/"),
    step("ga4", 4),
  ],
  metrics: [
    report("monthly-active-users", "activeUsers", "users"),
    report("monthly-sessions", "sessions", "sessions"),
    report("monthly-new-users", "newUsers", "users"),
    report("monthly-conversions", "conversions", "events"),
    report("avg-session-duration", "averageSessionDuration", "min", "seconds-to-minutes"),
  ],
};
