import {
  ArrowDownIcon,
  ArrowUpIcon,
  MinusIcon,
  TargetIcon,
  TrendingDownIcon,
  TrendingUpIcon,
} from "lucide-react";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { formatPercent, formatShownWithUnit } from "../../store/format-value";

/** Target, direction, last value and trend of a KPI, in one small line. */
export function KpiInfoLine({ kpi }: { kpi: EnrichedKpi }) {
  const { t } = useI18n("entry");
  const withUnit = (value: number | null) => formatShownWithUnit(value, kpi.unit);
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-3xs text-muted-foreground">
      <span className="inline-flex items-center gap-1" data-slot="target">
        <TargetIcon className="size-3" />
        {withUnit(kpi.target)}
      </span>
      {kpi.direction === "up" ? (
        <ArrowUpIcon className="size-3" aria-label="up" />
      ) : (
        <ArrowDownIcon className="size-3" aria-label="down" />
      )}
      <span data-slot="last-value">{`${t("lastValue")}: ${withUnit(kpi.currentValue)}`}</span>
      {kpi.history.length > 1 && <TrendChip trend={kpi.trend} direction={kpi.direction} />}
    </div>
  );
}

function TrendChip({ trend, direction }: { trend: number; direction: string }) {
  if (!(Math.abs(trend) >= 0.01)) {
    return (
      <span data-slot="trend" className="inline-flex items-center gap-0.5 text-muted-foreground">
        <MinusIcon className="size-3" />
        0%
      </span>
    );
  }
  const good = direction === "up" ? trend > 0 : trend < 0;
  return (
    <span
      data-slot="trend"
      className={cn("inline-flex items-center gap-0.5", good ? "text-emerald" : "text-red")}
    >
      {trend > 0 ? <TrendingUpIcon className="size-3" /> : <TrendingDownIcon className="size-3" />}
      {`${trend > 0 ? "+" : ""}${formatPercent(trend, 1)}`}
    </span>
  );
}
