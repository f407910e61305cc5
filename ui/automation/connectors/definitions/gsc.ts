import { metric, parameter, step } from "../definition-keys";
import { GOOGLE_SCOPES, GOOGLE_SERVICE_ACCOUNTS_CONSOLE, SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition, MetricTransform } from "../types";
import { validateSite } from "../validators";

const URL = `${SERVICE_HOSTS.searchConsole}/webmasters/v3/sites/{{site}}/searchAnalytics/query`;

function query(
  id: string,
  start: string,
  end: string,
  field: string,
  unit: string,
  options: { transform?: MetricTransform; direction?: "up" | "down"; cronSchedule?: string } = {},
) {
  const body = `{"startDate":"{{${start}}}","endDate":"{{${end}}}","dimensions":[],"rowLimit":1}`;
  return metric(
    "gsc",
    id,
    {
      method: "POST",
      url: URL,
      body,
      jsonPath: `rows[0].${field}`,
      ...(options.transform ? { transform: options.transform } : {}),
    },
    {
      direction: options.direction ?? "up",
      unit,
      period: "month",
      ...(options.cronSchedule ? { cronSchedule: options.cronSchedule } : {}),
    },
  );
}

export const gsc: ConnectorDefinition = {
  id: "gsc",
  nameKey: "connectors:gsc.name",
  descriptionKey: "connectors:gsc.description",
  category: "analytics",
  iconKey: "gsc",
  docsUrl: "https://developers.google.com/webmaster-tools/v1/searchanalytics/query",
  auth: { type: "google-service-account", scope: GOOGLE_SCOPES.searchConsole },
  parameters: [parameter("gsc", "site", "https://example.com/", validateSite)],
  setupGuide: [
    step("gsc", 1, GOOGLE_SERVICE_ACCOUNTS_CONSOLE),
    step("gsc", 2),
    step("gsc", 3, "https://search.google.com/search-console"),
    step("gsc", 4),
  ],
  metrics: [
    query("monthly-clicks", "firstDayOfMonth", "lastDayOfMonth", "clicks", "clicks"),
    query("monthly-impressions", "firstDayOfMonth", "lastDayOfMonth", "impressions", "impressions"),
    query("monthly-ctr", "firstDayOfMonth", "lastDayOfMonth", "ctr", "%", {
      transform: "percentage",
    }),
    query("monthly-position", "firstDayOfMonth", "lastDayOfMonth", "position", "rank", {
      direction: "down",
    }),
    query("last-28d-clicks", "last28DaysAgo", "today", "clicks", "clicks"),
    query(
      "previous-month-clicks",
      "firstDayOfLastMonth",
      "lastDayOfLastMonth",
      "clicks",
      "clicks",
      {
        cronSchedule: "0 9 2 * *",
      },
    ),
  ],
};
