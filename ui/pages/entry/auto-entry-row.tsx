import { memo } from "react";
import { formatRelativeTime } from "../../automation/connections/relative-time";
import { useI18n } from "../../i18n/use-i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { formatShown } from "../../store/format-value";
import { KpiInfoLine } from "./kpi-info-line";

export interface AutoEntryRowProps {
  kpi: EnrichedKpi;
  /** The instant of the last successful fetch, if any was logged. */
  lastFetched?: string;
  /** Today's latest value, if any. */
  todayValue?: number;
}

/** An automatic KPI, read-only: today's value and when it was last fetched. */
export const AutoEntryRow = memo(function AutoEntryRow({
  kpi,
  lastFetched,
  todayValue,
}: AutoEntryRowProps) {
  const { t } = useI18n("entry");
  return (
    <div data-kpi={kpi.id} className="flex items-center gap-3 rounded-lg px-3 py-2.5">
      <div className="min-w-0 flex-1 space-y-1">
        <div className="flex items-center gap-2 text-sm font-medium">
          <span className="truncate">{kpi.name}</span>
          <span className="rounded bg-amber/10 px-1.5 text-3xs font-bold text-amber/70">AUTO</span>
        </div>
        <KpiInfoLine kpi={kpi} />
        <div className="text-3xs text-muted-foreground" data-slot="last-fetched">
          {`${t("lastFetched")}: ${lastFetched ? formatRelativeTime(lastFetched) : "—"}`}
        </div>
      </div>
      <span className="font-mono text-sm" data-slot="today-value">
        {formatShown(todayValue, kpi.unit)}
      </span>
      <span className="w-10 text-xs text-muted-foreground">{kpi.unit}</span>
    </div>
  );
});
