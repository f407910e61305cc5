import { ArrowDownIcon, ArrowUpIcon, CalendarIcon, TargetIcon, ZapIcon } from "lucide-react";
import { InfoTip } from "../../kit/info-tip";
import { useI18n } from "../../i18n/use-i18n";
import { formatPeriodSuffix, formatShownWithUnit } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealToday } from "../../store/kpi-period";

/** Target, direction, today's ideal and the current value of a KPI. */
export function KpiStatPills({ kpi }: { kpi: EnrichedKpi }) {
  const { t } = useI18n(["dashboard", "kpi"]);
  // A custom period whose dates cannot be read has no ideal: a dash, not "NaN".
  const withUnit = (value: number) => formatShownWithUnit(value, kpi.unit);
  const ideal = idealToday(kpi.target, kpi.period, kpi.periodStart, kpi.periodEnd, kpi.metricKind);
  return (
    <div className="flex flex-wrap gap-2 text-xs" data-slot="stat-pills">
      <span className="stat-pill" data-pill="target">
        <TargetIcon className="size-3.5 text-cyan" />
        <span className="font-mono">{withUnit(kpi.target)}</span>
        <span className="text-muted-foreground">
          {formatPeriodSuffix(kpi.period, kpi.periodStart, kpi.periodEnd)}
        </span>
      </span>
      <span className="stat-pill" data-pill="direction">
        {kpi.direction === "up" ? (
          <ArrowUpIcon className="size-3.5 text-emerald" />
        ) : (
          <ArrowDownIcon className="size-3.5 text-red" />
        )}
        {t(kpi.direction === "up" ? "higherIsBetter" : "lowerIsBetter")}
      </span>
      <span className="stat-pill" data-pill="ideal">
        <CalendarIcon className="size-3.5 text-purple" />
        <span className="font-mono">{withUnit(ideal)}</span>
        <span className="text-muted-foreground">{t("idealTodayShort")}</span>
        <InfoTip content={t("kpi:idealTooltip")} />
      </span>
      {kpi.currentValue !== null && (
        <span className="stat-pill" data-pill="current">
          <ZapIcon className="size-3.5 text-cyan" />
          <span className="font-mono">{withUnit(kpi.currentValue)}</span>
          <span className="text-muted-foreground">{t("currentShort")}</span>
        </span>
      )}
    </div>
  );
}
