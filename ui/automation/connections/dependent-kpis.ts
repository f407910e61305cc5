import type { KpiDefinition } from "../../store/types";

/** The connector KPIs that read through this connection. */
export function dependentKpis(kpis: KpiDefinition[], connectionId: string): KpiDefinition[] {
  return kpis.filter((k) => k.source === "connector" && k.connectionId === connectionId);
}
