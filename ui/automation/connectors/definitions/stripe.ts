import { metric, step } from "../definition-keys";
import { SERVICE_HOSTS } from "../service-hosts";
import type { ConnectorDefinition } from "../types";

// Both balances take the first entry of their list: the account's primary currency.
function balance(id: string, list: "available" | "pending") {
  return metric(
    "stripe",
    id,
    {
      method: "GET",
      url: `${SERVICE_HOSTS.stripe}/v1/balance`,
      jsonPath: `${list}[0].amount`,
      transform: "cents-to-currency",
    },
    { direction: "up", unit: "€", period: "month" },
  );
}

export const stripe: ConnectorDefinition = {
  id: "stripe",
  nameKey: "connectors:stripe.name",
  descriptionKey: "connectors:stripe.description",
  category: "revenue",
  iconKey: "stripe",
  docsUrl: "https://docs.stripe.com/api/balance/balance_retrieve",
  auth: { type: "bearer-token", placeholder: "rk_live_… (restricted, read-only)" },
  parameters: [],
  setupGuide: [step("stripe", 1, "https://dashboard.stripe.com/apikeys"), step("stripe", 2)],
  metrics: [balance("available-balance", "available"), balance("pending-balance", "pending")],
};
