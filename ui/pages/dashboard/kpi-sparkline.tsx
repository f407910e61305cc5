import { useId, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { parseLocalDate } from "../../store/calendar-days";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { buildPeriodPoints } from "../charts/chart-points";
import { nearestDay, sparklineGeometry } from "../charts/sparkline-geometry";
import { usePrefersReducedMotion } from "../charts/use-prefers-reduced-motion";
import { useThemePalette } from "../charts/use-theme-palette";
import { formatShown } from "./format-shown";

// Drawn by hand rather than with the chart library: a dashboard holds a hundred of these,
// and a few SVG paths per card keep it light where a full chart per card would not.

export interface KpiSparklineProps {
  kpi: EnrichedKpi;
  color?: string;
  height?: number;
}

const MARGIN = 4;
const DOT_RADIUS = 1.5;
const IDEAL_STROKE = "rgba(148,163,184, 0.25)";

const TOOLTIP_STYLE = {
  background: "var(--popover)",
  border: "1px solid var(--border)",
  borderRadius: "8px",
  fontSize: "11px",
  color: "var(--popover-foreground)",
  padding: "6px 10px",
  boxShadow: "0 4px 16px rgba(0,0,0,0.25)",
} as const;

const labels = new Map<string, { format: Intl.DateTimeFormat; byDay: Map<string, string> }>();

/** Day labels per language, kept: the cards of a page share most of their days. */
function dayLabel(locale: string, day: string): string {
  let cache = labels.get(locale);
  if (!cache) {
    cache = {
      format: new Intl.DateTimeFormat(locale, { day: "2-digit", month: "short" }),
      byDay: new Map(),
    };
    labels.set(locale, cache);
  }
  let label = cache.byDay.get(day);
  if (label === undefined) {
    label = cache.format.format(parseLocalDate(day));
    cache.byDay.set(day, label);
  }
  return label;
}

/** Every dot in one path: a hundred cards of a year's values stay a few elements each. */
function dotsPath(points: readonly { x: number; y: number }[], r: number): string {
  return points
    .map(({ x, y }) => `M${x - r},${y}a${r},${r} 0 1,0 ${2 * r},0a${r},${r} 0 1,0 ${-2 * r},0`)
    .join("");
}

function useWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setWidth(element.getBoundingClientRect().width);
    if (typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(([entry]) => setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width] as const;
}

/** The current period day by day: recorded values as a filled curve, the ideal pace dashed. */
export function KpiSparkline({ kpi, color, height = 120 }: KpiSparklineProps) {
  const { t, i18n } = useI18n("dashboard");
  const palette = useThemePalette();
  const reduced = usePrefersReducedMotion();
  const gradientId = `actual-${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
  const [ref, width] = useWidth();
  const [hovered, setHovered] = useState<number | null>(null);
  const locale = i18n.language || "en";
  const stroke = color ?? palette.accents[0];
  const points = useMemo(
    () => buildPeriodPoints(kpi, (day) => dayLabel(locale, day)),
    [kpi, locale],
  );
  const geometry = useMemo(
    () => (width > 0 ? sparklineGeometry(points, { width, height, margin: MARGIN }) : null),
    [points, width, height],
  );
  if (points.length === 0) return null;

  const point = hovered === null ? null : points[hovered];
  const rows: [string, number][] = [];
  if (point) {
    rows.push([kpi.metricKind === "snapshot" ? t("target") : t("ideal"), point.ideal]);
    if (point.value !== null) rows.push([t("actual"), point.value]);
  }
  const hoverX = geometry && hovered !== null ? geometry.xs[hovered] : 0;

  return (
    <div
      ref={ref}
      data-slot="sparkline"
      className="relative w-full"
      style={{ height }}
      onPointerMove={(event) => {
        if (!geometry) return;
        const box = event.currentTarget.getBoundingClientRect();
        setHovered(nearestDay(geometry.xs, event.clientX - box.left));
      }}
      onPointerLeave={() => setHovered(null)}
    >
      {geometry && (
        <>
          <svg width={width} height={height} className="absolute inset-0" aria-hidden>
            <path
              d={geometry.idealPath}
              fill="none"
              stroke={IDEAL_STROKE}
              strokeWidth={1.5}
              strokeDasharray="6 4"
            />
          </svg>
          <svg
            width={width}
            height={height}
            className={cn("absolute inset-0", !reduced && "sparkline-reveal")}
            aria-hidden
          >
            <defs>
              <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
                <stop offset="0%" stopColor={stroke} stopOpacity={0.3} />
                <stop offset="50%" stopColor={stroke} stopOpacity={0.08} />
                <stop offset="100%" stopColor={stroke} stopOpacity={0} />
              </linearGradient>
            </defs>
            {geometry.areaPath && <path d={geometry.areaPath} fill={`url(#${gradientId})`} />}
            <path d={geometry.valuePath} fill="none" stroke={stroke} strokeWidth={1.5} />
            <path d={dotsPath(geometry.valuePoints, DOT_RADIUS)} fill={stroke} />
            {point?.value != null && (
              <circle
                cx={hoverX}
                cy={geometry.y(point.value)}
                r={3}
                fill={palette.background}
                stroke={stroke}
                strokeWidth={1.5}
              />
            )}
          </svg>
        </>
      )}
      {point && (
        <div
          role="tooltip"
          className="pointer-events-none absolute top-1 z-10 whitespace-nowrap"
          style={{
            ...TOOLTIP_STYLE,
            ...(hoverX > width / 2 ? { right: width - hoverX + 8 } : { left: hoverX + 8 }),
          }}
        >
          <div style={{ fontSize: "9px", color: "var(--muted-foreground)", marginBottom: "2px" }}>
            {point.label}
          </div>
          {rows.map(([name, value]) => (
            <div key={name}>
              {name} : {formatShown(value, kpi.unit)} {kpi.unit}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
