import { metric, parameter, step } from "../definition-keys";
import { SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition, MetricTransform } from "../types";
import { validateUuid } from "../validators";

function metrics(
  id: string,
  span: "month" | "year",
  field: string,
  unit: string,
  transform?: MetricTransform,
) {
  const start = span === "month" ? "{{firstDayOfMonth}}" : "{{firstDayOfYear}}";
  const url =
    `${SERVICE_HOSTS.polar}/v1/metrics/?organization_id={{organizationId}}&start_date=${start}` +
    "&end_date={{today}}&interval=month";
  // A year is the sum of its months; a month reads the first period.
  const pick =
    span === "year"
      ? { jsonPath: "periods", aggregate: "sum" as const, aggregateField: field }
      : { jsonPath: `periods.0.${field}` };
  return metric(
    "polar",
    id,
    { method: "GET", url, ...pick, ...(transform ? { transform } : {}) },
    { direction: "up", unit, period: span },
  );
}

export const polar: ConnectorDefinition = {
  id: "polar",
  nameKey: "connectors:polar.name",
  descriptionKey: "connectors:polar.description",
  category: "revenue",
  iconKey: "polar",
  docsUrl: "https://docs.polar.sh/api-reference/metrics/get",
  auth: { type: "bearer-token", placeholder: "polar_oat_…" },
  parameters: [
    parameter("polar", "organizationId", "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", validateUuid),
  ],
  setupGuide: [step("polar", 1, "https://polar.sh/dashboard"), step("polar", 2), step("polar", 3)],
  metrics: [
    metrics("mrr", "month", "monthly_recurring_revenue", "€", "cents-to-currency"),
    metrics("active-subscriptions", "month", "active_subscriptions", "subs"),
    metrics("revenue-month", "month", "revenue", "€", "cents-to-currency"),
    metrics("revenue-year", "year", "revenue", "€", "cents-to-currency"),
    metrics("orders-month", "month", "orders", "orders"),
    metrics("orders-year", "year", "orders", "orders"),
  ],
};
