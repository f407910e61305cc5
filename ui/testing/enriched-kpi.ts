import type { EnrichedKpi } from "../store/kpi-enrichment";
import { kpi } from "./workspace-fixtures";

/** A KPI as the pages get it: no values unless the test gives a history. */
export function enrichedKpi(id: string, fields: Partial<EnrichedKpi> = {}): EnrichedKpi {
  const history = fields.history ?? [];
  return {
    ...kpi(id),
    currentValue: history.length > 0 ? history[history.length - 1].value : null,
    history,
    status: "off-track",
    trend: 0,
    ...fields,
  };
}
