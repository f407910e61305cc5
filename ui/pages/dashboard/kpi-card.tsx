import { memo, useEffect, useMemo, useRef, useState, type PointerEvent } from "react";
import { Link } from "react-router";
import { OctagonAlertIcon } from "lucide-react";
import { useI18n, type Translate } from "../../i18n/use-i18n";
import { Card } from "../../kit/card";
import { cn } from "../../kit/cn";
import { StatusDot } from "../../kit/status-dot";
import { formatPeriodSuffix, formatShown } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { CARD_ACCENT_NAMES, useThemePalette, type ThemePalette } from "../charts/use-theme-palette";
import { cardFigures, type ChipTone } from "./card-figures";
import { TargetIcon, TrendingDownIcon, TrendingUpIcon } from "./card-icons";
import { KpiSparkline } from "./kpi-sparkline";
import { RunNowButton } from "./run-now-button";

/** The texts of a card in the current language, and its period suffixes as made. */
export interface CardTexts {
  brokenTitle: string;
  brokenClickToEdit: string;
  noDataHint: string;
  vsTarget: string;
  vsIdeal: string;
  vsPreviousWeek: string;
  targetShort: string;
  idealShort: string;
  suffixes: Map<string, string>;
}

/** What the cards of a list share: `useCardShared`. */
export interface CardShared {
  texts: CardTexts;
  palette: ThemePalette;
}

// A text lookup costs tens of microseconds in the web view's engine: a list's cards share
// one set per language (its `t`), looked up once.
const textsOf = new WeakMap<Translate, CardTexts>();

function cardTexts(t: Translate): CardTexts {
  let texts = textsOf.get(t);
  if (!texts) {
    texts = {
      brokenTitle: t("brokenTitle"),
      brokenClickToEdit: t("brokenClickToEdit"),
      noDataHint: t("noDataHint"),
      vsTarget: t("vsTarget"),
      vsIdeal: t("vsIdeal"),
      vsPreviousWeek: t("vsPreviousWeek"),
      targetShort: t("targetShort"),
      idealShort: t("idealShort"),
      suffixes: new Map(),
    };
    textsOf.set(t, texts);
  }
  return texts;
}

/**
 * The language's texts and the theme's colours for a list of cards, read by the list once
 * rather than watched by each card; the cards render again when either changes.
 */
export function useCardShared(): CardShared {
  const { t } = useI18n("dashboard");
  const palette = useThemePalette();
  return useMemo(() => ({ texts: cardTexts(t), palette }), [t, palette]);
}

/** `formatPeriodSuffix`, made once per period for the texts' language. */
function periodSuffix(texts: CardTexts, kpi: EnrichedKpi): string {
  const key = `${kpi.period}|${kpi.periodStart ?? ""}|${kpi.periodEnd ?? ""}`;
  let suffix = texts.suffixes.get(key);
  if (suffix === undefined) {
    suffix = formatPeriodSuffix(kpi.period, kpi.periodStart, kpi.periodEnd);
    texts.suffixes.set(key, suffix);
  }
  return suffix;
}

export interface KpiCardProps {
  kpi: EnrichedKpi;
  shared: CardShared;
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

function BrokenKpiCard({
  kpi,
  texts,
  className,
}: {
  kpi: EnrichedKpi;
  texts: CardTexts;
  className?: string;
}) {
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
            <p className="text-sm">{texts.brokenTitle}</p>
          </div>
        </div>
        {kpi.enrichmentError && (
          <p className="font-mono text-[11px] break-all text-red/80">{kpi.enrichmentError}</p>
        )}
        <p className="text-[11px] text-muted-foreground">{texts.brokenClickToEdit}</p>
      </Card>
    </Link>
  );
}

/**
 * One KPI as a card: value, distance to today's ideal, week change and the period's curve.
 * Kept while its KPI is the same object: the page's other loads (alerts, projects, hints)
 * arriving after the KPIs do not render a hundred cards again.
 */
export const KpiCard = memo(function KpiCard({
  kpi,
  shared: { texts, palette },
  index = 0,
  className,
}: KpiCardProps) {
  const pulsing = useValuePulse(kpi.currentValue);
  if (kpi.status === "broken")
    return <BrokenKpiCard kpi={kpi} texts={texts} className={className} />;

  const slot = ((Math.trunc(index) % 6) + 6) % 6 || 0;
  const accentName = CARD_ACCENT_NAMES[slot];
  const accent = palette.accents[slot];
  const figures = cardFigures(kpi);
  const snapshot = kpi.metricKind === "snapshot";
  const suffix = periodSuffix(texts, kpi);
  const shown = formatShown(kpi.currentValue, kpi.unit);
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
              title={shown}
              className={cn(
                "truncate bg-gradient-to-b from-[rgba(var(--overlay-rgb),0.95)] to-[rgba(var(--overlay-rgb),0.6)] bg-clip-text font-mono text-3xl font-bold tracking-tight text-transparent",
                pulsing && "value-pulse",
              )}
            >
              {shown}
            </span>
            <span className="shrink-0 text-xs text-muted-foreground">{kpi.unit}</span>
          </div>
          {figures.noData ? (
            <span
              data-slot="gap-chip"
              className="shrink-0 rounded-md bg-foreground/5 px-2 py-0.5 text-[10px] font-medium text-muted-foreground"
            >
              {texts.noDataHint}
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
                {figures.gap.text} {snapshot ? texts.vsTarget : texts.vsIdeal}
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
            {figures.week.text} {texts.vsPreviousWeek}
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
            {snapshot ? texts.targetShort : texts.idealShort}:{" "}
            {formatShown(figures.ideal, kpi.unit)} {kpi.unit}
          </span>
        </div>
      </Card>
    </Link>
  );
});
