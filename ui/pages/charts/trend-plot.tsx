import { useCallback, useMemo, type ReactNode } from "react";
import {
  Area,
  AreaChart,
  AreaRevealShape,
  CartesianGrid,
  Tooltip,
  XAxis,
  YAxis,
  type AreaRevealShapeProps,
} from "recharts";
import { useFormat } from "../../store/use-format";
import type { SparklinePoint } from "./chart-points";
import { labelInterval, valueTicks } from "./trend-window";
import { valueAxis } from "./value-axis";
import { useElementWidth } from "./use-element-width";
import { usePrefersReducedMotion } from "./use-prefers-reduced-motion";

// The values rise in as the sparklines do: a clip opening from the left, drawn by the style
// sheet, so the curve and its dots are laid out once rather than once per frame.
const REVEAL = "[&_.trend-actual]:animate-[sparkline-reveal_0.8s_ease-out]";

// The faint slate of the labels read poorly on the dark background: the theme's muted text
// colour is legible in both themes (the chart writes it into the labels' style).
const TICK = { fontSize: 10, fill: "var(--muted-foreground)" };
const IDEAL_STROKE = "rgba(148,163,184, 0.30)";

export interface TrendPlotProps {
  /** Names the plot's gradients. */
  id: string;
  points: SparklinePoint[];
  color: string;
  background: string;
  height: number;
  tooltip: (point: SparklinePoint) => ReactNode;
}

/**
 * The trend chart's plot: the ideal as a dashed line over its faint area, the values as a
 * filled curve with a dot on each, rising into place unless the system asks for less motion.
 * Drawn at its measured width only, so that it is laid out once.
 */
export function TrendPlot({ id, points, color, background, height, tooltip }: TrendPlotProps) {
  const [ref, width] = useElementWidth();
  const reducedMotion = usePrefersReducedMotion();
  const { locale } = useFormat();
  const ticks = useMemo(
    () => valueTicks(points.flatMap((point) => [point.value, point.ideal])),
    [points],
  );
  const axis = useMemo(() => {
    const { labels, width } = valueAxis(ticks, locale);
    const byTick = new Map(ticks.map((tick, i) => [tick, labels[i]]));
    return { width, label: (value: number) => byTick.get(value) ?? String(value) };
  }, [ticks, locale]);
  // The dots are drawn with the curve, as plain circles in its group: the chart's own dots
  // cost the page a further pass over the whole chart.
  const valuesWithDots = useCallback(
    (props: AreaRevealShapeProps) => (
      <>
        <AreaRevealShape {...props} />
        {props.points?.map((point, i) =>
          point.x == null || point.y == null ? null : (
            <circle key={i} className="trend-dot" cx={point.x} cy={point.y} r={2} fill={color} />
          ),
        )}
      </>
    ),
    [color],
  );
  return (
    <div ref={ref} style={{ width: "100%", height }} className={reducedMotion ? undefined : REVEAL}>
      {width > 0 && (
        <AreaChart
          width={width}
          height={height}
          data={points}
          margin={{ top: 10, right: 10, bottom: 0, left: 0 }}
        >
          <defs>
            <linearGradient id={`trend-${id}`} x1="0" y1="0" x2="0" y2="1">
              <stop offset="0%" stopColor={color} stopOpacity={0.25} />
              <stop offset="40%" stopColor={color} stopOpacity={0.08} />
              <stop offset="100%" stopColor={color} stopOpacity={0} />
            </linearGradient>
            <linearGradient id={`ideal-${id}`} x1="0" y1="0" x2="0" y2="1">
              <stop offset="0%" stopColor="rgba(148,163,184,0.08)" />
              <stop offset="100%" stopColor="rgba(148,163,184,0)" />
            </linearGradient>
          </defs>
          <CartesianGrid vertical={false} stroke="rgba(148,163,184,0.03)" strokeDasharray="4 6" />
          <XAxis
            dataKey="label"
            tick={TICK}
            axisLine={false}
            tickLine={false}
            interval={labelInterval(points.length)}
            dy={8}
            padding={{ left: 8, right: 16 }}
          />
          <YAxis
            width={axis.width}
            dx={-4}
            tick={TICK}
            axisLine={false}
            tickLine={false}
            ticks={ticks}
            tickFormatter={axis.label}
            domain={[ticks[0], ticks[ticks.length - 1]]}
            interval={0}
          />
          <Tooltip
            cursor={{ stroke: "rgba(148,163,184,0.08)", strokeWidth: 1 }}
            content={({ active, payload }) => {
              const point = payload?.[0]?.payload as SparklinePoint | undefined;
              return active && point ? tooltip(point) : null;
            }}
          />
          <Area
            type="linear"
            dataKey="ideal"
            stroke="none"
            fill={`url(#ideal-${id})`}
            dot={false}
            activeDot={false}
            isAnimationActive={false}
          />
          <Area
            type="linear"
            dataKey="ideal"
            stroke={IDEAL_STROKE}
            strokeWidth={1.5}
            strokeDasharray="6 4"
            fill="none"
            dot={false}
            activeDot={false}
            isAnimationActive={false}
          />
          <Area
            className="trend-actual"
            type="monotone"
            dataKey="value"
            stroke={color}
            strokeWidth={2}
            fill={`url(#trend-${id})`}
            connectNulls
            shape={valuesWithDots}
            dot={false}
            activeDot={{
              r: 5,
              stroke: color,
              strokeWidth: 2,
              fill: background,
              style: { filter: `drop-shadow(0 0 4px ${color})` },
            }}
            isAnimationActive={false}
          />
        </AreaChart>
      )}
    </div>
  );
}
