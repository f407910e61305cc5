import type { ReactNode } from "react";
import { Area, AreaChart, CartesianGrid, Tooltip, XAxis, YAxis } from "recharts";
import type { SparklinePoint } from "./chart-points";
import { labelInterval } from "./trend-window";
import { useElementWidth } from "./use-element-width";

const TICK = { fontSize: 10, fill: "rgba(148,163,184,0.25)" };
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
 * filled curve. Drawn once at its measured width, without entry animation and without a dot
 * per day (the hovered day shows its dot).
 */
export function TrendPlot({ id, points, color, background, height, tooltip }: TrendPlotProps) {
  const [ref, width] = useElementWidth();
  // A single value has no line to lie on: only then is its dot drawn.
  const lone = points.filter((point) => point.value !== null).length === 1;
  return (
    <div ref={ref} style={{ width: "100%", height }}>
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
            width={55}
            dx={-4}
            tick={TICK}
            axisLine={false}
            tickLine={false}
            domain={[(lowest: number) => Math.min(0, lowest), "dataMax"]}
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
            type="monotone"
            dataKey="value"
            stroke={color}
            strokeWidth={2}
            fill={`url(#trend-${id})`}
            connectNulls
            dot={lone ? { r: 2, fill: color, stroke: "none" } : false}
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
