import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { KpiCard, useCardShared } from "../dashboard/kpi-card";

/** One project's KPI cards; the colours cycle from the first card on. */
export function ProjectKpiGrid({ kpis }: { kpis: EnrichedKpi[] }) {
  const shared = useCardShared();
  return (
    <div className="grid grid-cols-1 gap-5 md:grid-cols-2 xl:grid-cols-3">
      {kpis.map((kpi, index) => (
        <KpiCard key={kpi.id} kpi={kpi} shared={shared} index={index} />
      ))}
    </div>
  );
}
