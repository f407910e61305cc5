// Stand-in until the dashboard lands: a link to the KPI's page with its name and value.
import { Link } from "react-router";
import { Card, CardContent } from "../../kit/card";
import { formatValue } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";

export function KpiCard({ kpi, index = 0 }: { kpi: EnrichedKpi; index?: number }) {
  return (
    <Link to={`/kpi/${kpi.id}`} data-slot="kpi-card-link">
      <Card className="kpi-card glass" data-index={index}>
        <CardContent>
          <div className="text-2xs font-semibold tracking-widest text-muted-foreground uppercase">
            {kpi.name}
          </div>
          <div className="font-mono text-2xl font-bold">
            {kpi.currentValue === null ? "—" : formatValue(kpi.currentValue, kpi.unit)}
          </div>
        </CardContent>
      </Card>
    </Link>
  );
}
