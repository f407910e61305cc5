import { memo, useMemo } from "react";
import { TargetIcon, TrendingDownIcon, TrendingUpIcon } from "lucide-react";
import { Card } from "../../kit/card";
import { cn } from "../../kit/cn";
import { InfoTip } from "../../kit/info-tip";
import { loadable, useLoaded } from "../../shell/loadable";
import { StatusBadge } from "../../kit/status-badge";
import { useI18n } from "../../i18n/use-i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { idealToday, periodRange } from "../../store/kpi-period";
import { useFormat } from "../../store/use-format";
import { formatShownWithUnit } from "../../store/format-value";
import { buildSparklinePoints, type SparklinePoint } from "./chart-points";
import { gapLabel, idealGap } from "./ideal-gap";
import { trendWindow } from "./trend-window";
import { useThemePalette } from "./use-theme-palette";

// The chart library is the page's heaviest part: its chunk starts loading with this module,
// beside the page's data. Should the data come first, the page shows without the plot, which
// follows when its chunk arrives; once there, the plot renders with the card (no suspending:
// React would hold back its reveal).
const plot = loadable(async () => (await import("./trend-plot")).TrendPlot);
void plot.load();

const PLOT_HEIGHT = 300;
const LEGEND_DASH =
  "repeating-linear-gradient(90deg, transparent, transparent 2px, rgba(148,163,184,0.35) 2px, rgba(148,163,184,0.35) 4px)";

export interface KpiTrendChartProps {
  kpi: EnrichedKpi;
  days: number;
}

/** The detail page's chart: the recorded values over the ideal of each day of the range. */
export const KpiTrendChart = memo(function KpiTrendChart({ kpi, days }: KpiTrendChartProps) {
  const { t } = useI18n(["dashboard", "kpi"]);
  const { formatDate } = useFormat();
  const palette = useThemePalette();
  const TrendPlot = useLoaded(plot);
  const color = palette.accents[0];
  const snapshot = kpi.metricKind === "snapshot";

  const points = useMemo(() => {
    const { first, last } = trendWindow(
      days,
      periodRange(kpi.period, kpi.periodStart, kpi.periodEnd),
    );
    return buildSparklinePoints(kpi, first, last, (day) =>
      formatDate(day, { day: "2-digit", month: "short" }),
    );
  }, [kpi, days, formatDate]);

  const ideal = idealToday(kpi.target, kpi.period, kpi.periodStart, kpi.periodEnd, kpi.metricKind);
  const gap = idealGap(kpi.currentValue ?? 0, ideal, kpi.direction);
  const idealLabel = t(snapshot ? "target" : "ideal");
  const unit = (value: number) => formatShownWithUnit(value, kpi.unit);

  return (
    <Card className="glass gap-0 py-0" data-slot="trend-chart">
      <div className="flex flex-wrap items-start justify-between gap-3 px-6 pt-5 pb-3">
        <div className="min-w-0">
          <div className="text-lg font-semibold">{kpi.name}</div>
          <div className="mt-1 flex items-center gap-2 text-xs text-muted-foreground">
            <TargetIcon className="size-3.5" />
            <span className="font-mono">{unit(kpi.target)}</span>
            <span className="text-muted-foreground/60">
              {t("lastNDays", { count: Math.min(days, kpi.history.length) })}
            </span>
          </div>
        </div>
        <div className="flex items-center gap-2">
          {points.length > 0 && (
            <span
              data-slot="gap-chip"
              data-good={gap.good}
              className={cn(
                "inline-flex items-center gap-1 rounded-md px-2 py-0.5 font-mono text-2xs font-semibold",
                gap.good ? "bg-emerald/10 text-emerald" : "bg-red/10 text-red",
              )}
            >
              {gap.good ? (
                <TrendingUpIcon className="size-3" />
              ) : (
                <TrendingDownIcon className="size-3" />
              )}
              {`${gapLabel(gap)} ${t(snapshot ? "vsTarget" : "vsIdeal")}`}
              <InfoTip content={t("kpi:idealTooltip")} />
            </span>
          )}
          <StatusBadge status={kpi.status} />
        </div>
      </div>
      <div className="flex items-center gap-4 px-6 pb-2 text-3xs text-muted-foreground/70">
        <span className="flex items-center gap-1.5">
          <span className="h-0.5 w-4" style={{ background: color }} />
          {t("actual")}
        </span>
        <span className="flex items-center gap-1.5">
          <span className="h-0.5 w-4" style={{ background: LEGEND_DASH }} />
          {t(snapshot ? "target" : "idealTrend")}
          <InfoTip content={t("kpi:idealTooltip")} />
        </span>
      </div>
      <div className="px-2 pb-4">
        {/* The plot's height is fixed: the card keeps its size while the plot loads. */}
        <div style={{ height: PLOT_HEIGHT }}>
          {TrendPlot && (
            <TrendPlot
              id={kpi.id}
              points={points}
              color={color}
              background={palette.background}
              height={PLOT_HEIGHT}
              tooltip={(point) => (
                <TrendTooltip
                  point={point}
                  idealLabel={idealLabel}
                  actualLabel={t("actual")}
                  unit={unit}
                />
              )}
            />
          )}
        </div>
      </div>
    </Card>
  );
});

function TrendTooltip({
  point,
  idealLabel,
  actualLabel,
  unit,
}: {
  point: SparklinePoint;
  idealLabel: string;
  actualLabel: string;
  unit: (value: number) => string;
}) {
  return (
    <div
      data-slot="trend-tooltip"
      style={{
        background: "var(--popover)",
        border: "1px solid var(--border)",
        borderRadius: 10,
        fontSize: 12,
        color: "var(--popover-foreground)",
        padding: "8px 12px",
        boxShadow: "0 8px 32px rgba(0,0,0,0.25)",
        backdropFilter: "blur(12px)",
      }}
    >
      <div style={{ color: "var(--muted-foreground)", fontSize: 10, marginBottom: 4 }}>
        {point.label}
      </div>
      <div>{`${idealLabel} : ${unit(point.ideal)}`}</div>
      {point.value !== null && <div>{`${actualLabel} : ${unit(point.value)}`}</div>}
    </div>
  );
}
