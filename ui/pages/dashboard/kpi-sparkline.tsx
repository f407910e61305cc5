import { useMemo, useState } from "react";
import { i18n } from "../../i18n/i18n";
import { parseLocalDate } from "../../store/calendar-days";
import { dateFormat, formatShown } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { periodSeries, pointOfDay } from "../charts/chart-points";
import { nearestDay, sparklineGeometry } from "../charts/sparkline-geometry";

// Drawn by hand rather than with the chart library: a dashboard holds a hundred of these,
// and a few SVG paths per card keep it light where a full chart per card would not.

export interface KpiSparklineProps {
  kpi: EnrichedKpi;
  color: string;
  height?: number;
  /** The chart's own box is its outermost element: a card places it with these. */
  className?: string;
  dataSlot?: string;
}

const MARGIN = 4;
// The drawing's own width; the browser stretches it to the card's.
const VIEW_WIDTH = 400;
const DOT_RADIUS = 1.5;
const IDEAL_STROKE = "rgba(148,163,184, 0.25)";
// Lines keep their pixel width however far the chart is stretched.
const UNSTRETCHED_STROKE = { fill: "none", vectorEffect: "non-scaling-stroke" } as const;

const TOOLTIP_STYLE = {
  background: "var(--popover)",
  border: "1px solid var(--border)",
  borderRadius: "8px",
  fontSize: "11px",
  color: "var(--popover-foreground)",
  padding: "6px 10px",
  boxShadow: "0 4px 16px rgba(0,0,0,0.25)",
} as const;

const SVG_NS = "http://www.w3.org/2000/svg";

function svgElement(name: string, attributes: Record<string, string>): SVGElement {
  const element = document.createElementNS(SVG_NS, name) as SVGElement;
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

// One gradient per colour serves every chart on the page, from a hidden drawing of its own:
// a hundred cards need not each carry the same five elements. Made on first use and again
// if the document lost it (tests); idempotent, so a discarded render leaves nothing wrong.
const fillIds = new Map<string, string>();

function sharedFill(color: string): string {
  let id = fillIds.get(color);
  if (id && document.getElementById(id)) return id;
  id ??= `sparkline-fill-${fillIds.size}`;
  fillIds.set(color, id);
  let defs: Element | null = document.getElementById("sparkline-fills");
  if (!defs) {
    // Not display: none, where the engine would not paint with its gradients.
    const svg = svgElement("svg", { width: "0", height: "0", "aria-hidden": "true" });
    svg.style.position = "absolute";
    defs = svg.appendChild(svgElement("defs", { id: "sparkline-fills" }));
    document.body.append(svg);
  }
  const gradient = svgElement("linearGradient", { id, x1: "0", y1: "0", x2: "0", y2: "1" });
  for (const [offset, opacity] of [
    ["0%", "0.3"],
    ["50%", "0.08"],
    ["100%", "0"],
  ])
    gradient.append(svgElement("stop", { offset, "stop-color": color, "stop-opacity": opacity }));
  defs.append(gradient);
  return id;
}

/** A day's label, made when the pointer is on it rather than for every day of every card. */
function dayLabel(locale: string, day: string): string {
  return dateFormat(locale, { day: "2-digit", month: "short" }).format(parseLocalDate(day));
}

// The point under the pointer keeps its day's key as label: the tooltip formats it.
const dayKey = (day: string) => day;

const round = (n: number) => Math.round(n * 100) / 100;

/**
 * Every dot in one path, as zero-length round-capped strokes: they stay round while the
 * chart stretches to its card, and a hundred cards of a year's values stay a few elements.
 */
function dotsPath(points: readonly { x: number; y: number }[]): string {
  return points.map(({ x, y }) => `M${round(x)},${round(y)}h0`).join("");
}

/** Which day the pointer is on, and the chart's width in pixels at that moment. */
interface Hover {
  index: number;
  width: number;
}

/**
 * The current period day by day: recorded values as a filled curve, the ideal pace dashed.
 * It reads the language at render and follows it through its card, which re-renders on a
 * change: a hundred cards need not each watch the language twice. Its colour comes from the
 * card, the hover dot's fill from the theme's token, and reduced motion is the style sheet's
 * (it cuts every entrance short): no card subscribes to the theme or the media query twice.
 *
 * The curves are drawn once in a fixed-width box that the browser stretches to the card
 * (strokes and dots keep their pixel size): nothing is measured while the page lays out.
 * The monotone curve stretched sideways is the curve of the stretched points.
 */
export function KpiSparkline({
  kpi,
  color,
  height = 120,
  className = "w-full",
  dataSlot = "sparkline",
}: KpiSparklineProps) {
  const [hover, setHover] = useState<Hover | null>(null);
  const locale = i18n.language || "en";
  const days = useMemo(() => periodSeries(kpi), [kpi]);
  const geometry = useMemo(
    () => sparklineGeometry(days, { width: VIEW_WIDTH + 2 * MARGIN, height, margin: MARGIN }),
    [days, height],
  );

  const rootClass = `relative ${className}`;
  // Empty, it keeps its place: the cards of a row stay alike.
  if (days.ideals.length === 0)
    return <div data-slot={dataSlot} className={rootClass} style={{ height }} />;

  const point = hover === null ? null : pointOfDay(days, hover.index, dayKey);
  const rows: [string, number][] = [];
  if (point) {
    const t = (key: string) => i18n.t(`dashboard:${key}`);
    rows.push([kpi.metricKind === "snapshot" ? t("target") : t("ideal"), point.ideal]);
    if (point.value !== null) rows.push([t("actual"), point.value]);
  }
  // From the drawing's box to the chart's pixels, both `MARGIN` in from the sides.
  const toPixels = (x: number, width: number) =>
    MARGIN + ((x - MARGIN) * Math.max(0, width - 2 * MARGIN)) / VIEW_WIDTH;
  const hoverX = hover ? toPixels(geometry.xs[hover.index], hover.width) : 0;
  // Both layers: the fixed box stretched to the chart between `MARGIN` of padding, which
  // the entrance's clip leaves visible (the end dots reach into it).
  const layer = {
    viewBox: `${MARGIN} 0 ${VIEW_WIDTH} ${height}`,
    preserveAspectRatio: "none",
    overflow: "visible",
    style: { width: "100%", height, padding: `0 ${MARGIN}px` },
    "aria-hidden": true,
  } as const;

  return (
    <div
      data-slot={dataSlot}
      className={rootClass}
      style={{ height }}
      onPointerMove={(event) => {
        const box = event.currentTarget.getBoundingClientRect();
        const pixelXs = geometry.xs.map((x) => toPixels(x, box.width));
        setHover({ index: nearestDay(pixelXs, event.clientX - box.left), width: box.width });
      }}
      onPointerLeave={() => setHover(null)}
    >
      <svg {...layer} className="absolute inset-0">
        <path
          {...UNSTRETCHED_STROKE}
          d={geometry.idealPath}
          stroke={IDEAL_STROKE}
          strokeWidth={1.5}
          strokeDasharray="6 4"
        />
      </svg>
      <svg {...layer} className="sparkline-reveal absolute inset-0">
        {geometry.areaPath && <path d={geometry.areaPath} fill={`url(#${sharedFill(color)})`} />}
        <path {...UNSTRETCHED_STROKE} d={geometry.valuePath} stroke={color} strokeWidth={1.5} />
        <path
          {...UNSTRETCHED_STROKE}
          d={dotsPath(geometry.valuePoints)}
          stroke={color}
          strokeWidth={2 * DOT_RADIUS}
          strokeLinecap="round"
        />
      </svg>
      {hover && point?.value != null && (
        <svg width={hover.width} height={height} className="absolute inset-0" aria-hidden>
          <circle
            cx={hoverX}
            cy={geometry.y(point.value)}
            r={3}
            style={{ fill: "var(--background)" }}
            stroke={color}
            strokeWidth={1.5}
          />
        </svg>
      )}
      {hover && point && (
        <div
          role="tooltip"
          className="pointer-events-none absolute top-1 z-10 whitespace-nowrap"
          style={{
            ...TOOLTIP_STYLE,
            ...(hoverX > hover.width / 2
              ? { right: hover.width - hoverX + 8 }
              : { left: hoverX + 8 }),
          }}
        >
          <div style={{ fontSize: "9px", color: "var(--muted-foreground)", marginBottom: "2px" }}>
            {dayLabel(locale, point.date)}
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
