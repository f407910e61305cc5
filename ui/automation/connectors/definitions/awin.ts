import { metric, parameter, step } from "../definition-keys";
import { SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition } from "../types";
import { validateNumericId, validateRegion } from "../validators";

// The report has one row per advertiser; each metric adds up one field over all rows.
function report(id: string, span: "month" | "year", field: string, unit: string) {
  const start = span === "month" ? "{{firstDayOfMonth}}" : "{{firstDayOfYear}}";
  const url =
    `${SERVICE_HOSTS.awin}/publishers/{{publisherId}}/reports/advertiser?startDate=${start}` +
    "&endDate={{today}}&region={{region}}&timezone=UTC&dateType=transaction";
  return metric(
    "awin",
    id,
    { method: "GET", url, jsonPath: "", aggregate: "sum", aggregateField: field },
    { direction: "up", unit, period: span },
  );
}

export const awin: ConnectorDefinition = {
  id: "awin",
  nameKey: "connectors:awin.name",
  descriptionKey: "connectors:awin.description",
  category: "marketing",
  iconKey: "awin",
  docsUrl: "https://developer.awin.com/apidocs",
  auth: { type: "bearer-token", placeholder: "your Awin API token" },
  parameters: [
    parameter("awin", "publisherId", "123456", validateNumericId),
    parameter("awin", "region", "DE", validateRegion),
  ],
  setupGuide: [step("awin", 1, "https://ui.awin.com/"), step("awin", 2), step("awin", 3)],
  metrics: [
    report("pending-commission-month", "month", "pendingComm", "€"),
    report("pending-commission-year", "year", "pendingComm", "€"),
    report("sales-count-month", "month", "totalNo", "sales"),
    report("sales-count-year", "year", "totalNo", "sales"),
    report("sale-volume-month", "month", "totalValue", "€"),
    report("sale-volume-year", "year", "totalValue", "€"),
    report("clicks-month", "month", "clicks", "clicks"),
    report("clicks-year", "year", "clicks", "clicks"),
  ],
};
