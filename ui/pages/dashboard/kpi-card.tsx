import { memo, useEffect, useRef, useState, type PointerEvent } from "react";
import { Link } from "react-router";
import { OctagonAlertIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Card } from "../../kit/card";
import { cn } from "../../kit/cn";
import { StatusDot } from "../../kit/status-dot";
import { formatPeriodSuffix } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { CARD_ACCENT_NAMES, useThemePalette } from "../charts/use-theme-palette";
import { cardFigures, type ChipTone } from "./card-figures";
import { TargetIcon, TrendingDownIcon, TrendingUpIcon } from "./card-icons";
import { formatShown } from "./format-shown";
import { KpiSparkline } from "./kpi-sparkline";
import { RunNowButton } from "./run-now-button";

export interface KpiCardProps {
  kpi: EnrichedKpi;
  index?: number;
  /** Classes of the card's outermost element (its link), e.g. an entrance. */
  className?: string;
}

export const PULSE_MS = 950;

const CHIP_TONES: Record<ChipTone, string> = {
  emerald: "bg-emerald/10 text-emerald",
  amber: "bg-amber/10 text-amber",
  red: "bg-red/10 text-red",
};

const kpiPath = (id: string) => `/kpi/${encodeURIComponent(id)}`;
const linkClass = (extra?: string) => (extra ? `block ${extra}` : "block");

/** Flags a change of the value for PULSE_MS; the first render is not a change. */
function useValuePulse(value: number | null): boolean {
  const previous = useRef(value);
  const [pulsing, setPulsing] = useState(false);
  useEffect(() => {
    if (Object.is(previous.current, value)) return;
    previous.current = value;
    setPulsing(true);
    const timer = setTimeout(() => setPulsing(false), PULSE_MS);
    return () => clearTimeout(timer);
  }, [value]);
  return pulsing;
}

function BrokenKpiCard({ kpi, className }: { kpi: EnrichedKpi; className?: string }) {
  const { t } = useI18n("dashboard");
  return (
    <Link
      to={`${kpiPath(kpi.id)}?edit=1`}
      className={linkClass(className)}
      data-slot="kpi-card-link"
    >
      <Card
        data-slot="kpi-card"
        data-status="broken"
        className="glass gap-2 border-red/30 bg-red/[0.04] p-5"
      >
        <div className="flex items-start gap-2">
          <OctagonAlertIcon className="mt-0.5 size-4 shrink-0 text-red" />
          <div className="min-w-0">
            <p className="truncate text-[11px] font-semibold tracking-[0.1em] text-red uppercase">
              {kpi.name}
            </p>
            <p className="text-sm">{t("brokenTitle")}</p>
          </div>
        </div>
        {kpi.enrichmentError && (
          <p className="font-mono text-[11px] break-all text-red/80">{kpi.enrichmentError}</p>
        )}
        <p className="text-[11px] text-muted-foreground">{t("brokenClickToEdit")}</p>
      </Card>
    </Link>
  );
}

/**
 * One KPI as a card: value, distance to today's ideal, week change and the period's curve.
 * Kept while its KPI is the same object: the page's other loads (alerts, projects, hints)
 * arriving after the KPIs do not render a hundred cards again.
 */
export const KpiCard = memo(function KpiCard({ kpi, index = 0, className }: KpiCardProps) {
  const { t } = useI18n("dashboard");
  const palette = useThemePalette();
  const pulsing = useValuePulse(kpi.currentValue);
  if (kpi.status === "broken") return <BrokenKpiCard kpi={kpi} className={className} />;

  const slot = ((Math.trunc(index) % 6) + 6) % 6 || 0;
  const accentName = CARD_ACCENT_NAMES[slot];
  const accent = palette.accents[slot];
  const figures = cardFigures(kpi);
  const snapshot = kpi.metricKind === "snapshot";
  const suffix = formatPeriodSuffix(kpi.period, kpi.periodStart, kpi.periodEnd);
  const followMouse = (event: PointerEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    event.currentTarget.style.setProperty(
      "--mouse-x",
      `${((event.clientX - box.left) / box.width) * 100}%`,
    );
    event.currentTarget.style.setProperty(
      "--mouse-y",
      `${((event.clientY - box.top) / box.height) * 100}%`,
    );
  };

  return (
    <Link to={kpiPath(kpi.id)} className={linkClass(className)} data-slot="kpi-card-link">
      <Card
        data-slot="kpi-card"
        data-color={accentName}
        data-status={figures.noData ? "no-data" : kpi.status}
        onPointerMove={followMouse}
        className="kpi-card glass gap-0 border-foreground/5 p-5"
      >
        <div className="mb-3 flex items-center justify-between gap-2">
          <div className="flex min-w-0 items-center gap-2">
            <span
              className="size-1.5 shrink-0 rounded-full"
              style={{ background: accent, boxShadow: `0 0 6px ${accent}66` }}
            />
            <span className="truncate text-[11px] font-semibold tracking-[0.1em] text-muted-foreground uppercase">
              {kpi.name}
            </span>
          </div>
          <div className="flex shrink-0 items-center gap-1.5">
            {kpi.source !== "manual" && (
              <>
                <span className="rounded bg-amber/10 px-1.5 py-0.5 text-[8px] font-bold text-amber/70 uppercase">
                  {kpi.source}
                </span>
                <RunNowButton kpi={kpi} />
              </>
            )}
            {figures.noData ? (
              <div data-slot="status-dot" className="status-dot bg-muted-foreground/40" />
            ) : (
              <StatusDot status={kpi.status} />
            )}
          </div>
        </div>

        <div className="flex items-end justify-between gap-3">
          <div className="flex min-w-0 items-baseline gap-1.5">
            <span
              data-slot="kpi-value"
              title={formatShown(kpi.currentValue, kpi.unit)}
              className={cn(
                "truncate bg-gradient-to-b from-[rgba(var(--overlay-rgb),0.95)] to-[rgba(var(--overlay-rgb),0.6)] bg-clip-text font-mono text-3xl font-bold tracking-tight text-transparent",
                pulsing && "value-pulse",
              )}
            >
              {formatShown(kpi.currentValue, kpi.unit)}
            </span>
            <span className="shrink-0 text-xs text-muted-foreground">{kpi.unit}</span>
          </div>
          {figures.noData ? (
            <span
              data-slot="gap-chip"
              className="shrink-0 rounded-md bg-foreground/5 px-2 py-0.5 text-[10px] font-medium text-muted-foreground"
            >
              {t("noDataHint")}
            </span>
          ) : (
            figures.gap && (
              <span
                data-slot="gap-chip"
                data-tone={figures.gap.tone}
                className={cn(
                  "inline-flex shrink-0 items-center gap-1 rounded-md px-2 py-0.5 text-[10px] font-semibold",
                  CHIP_TONES[figures.gap.tone],
                )}
              >
                {figures.gap.good ? (
                  <TrendingUpIcon className="size-3" />
                ) : (
                  <TrendingDownIcon className="size-3" />
                )}
                {figures.gap.text} {snapshot ? t("vsTarget") : t("vsIdeal")}
              </span>
            )
          )}
        </div>

        {figures.week && (
          <div
            data-slot="week-chip"
            data-tone={figures.week.good ? "emerald" : "red"}
            className={cn(
              "mt-2 inline-flex items-center gap-1 self-start font-mono text-[10px] font-semibold",
              figures.week.good ? "text-emerald" : "text-red",
            )}
          >
            {figures.week.rising ? (
              <TrendingUpIcon className="size-3" />
            ) : (
              <TrendingDownIcon className="size-3" />
            )}
            {figures.week.text} {t("vsPreviousWeek")}
          </div>
        )}

        <KpiSparkline
          kpi={kpi}
          color={accent}
          height={120}
          dataSlot="kpi-sparkline"
          className="-mx-1 my-2"
        />

        <div className="flex items-center justify-between gap-2 border-t border-foreground/5 pt-2 text-[10px] text-muted-foreground">
          <span className="flex min-w-0 items-center gap-1 truncate">
            <TargetIcon className="size-3 shrink-0" />
            {formatShown(kpi.target, kpi.unit)} {kpi.unit}
            {kpi.period === "custom" && kpi.periodStart && kpi.periodEnd ? " " : ""}
            {suffix}
          </span>
          <span className="shrink-0 truncate text-muted-foreground/60">
            {snapshot ? t("targetShort") : t("idealShort")}: {formatShown(figures.ideal, kpi.unit)}{" "}
            {kpi.unit}
          </span>
        </div>
      </Card>
    </Link>
  );
});
