// The dashboard cards' own computations over the generated workspace's KPIs, timed pass by
// pass: run by `cards.mjs` in the system's JavaScriptCore (and in node). The first pass is
// what a dashboard pays with cold code.
import { periodSeries } from "../ui/pages/charts/chart-points";
import { sparklineGeometry } from "../ui/pages/charts/sparkline-geometry";
import { cardFigures } from "../ui/pages/dashboard/card-figures";
import type { EnrichedKpi } from "../ui/store/kpi-enrichment";
import { computeTrend, rateKpi } from "../ui/store/kpi-status";
import type { HistoryPoint, KpiDefinition } from "../ui/store/types";

declare const INPUT: { kpis: KpiDefinition[]; histories: Record<string, HistoryPoint[]> };
declare const PASSES: number;
declare function print(text: string): void;
declare function now(): number;

// As the loader enriches them.
const kpis: EnrichedKpi[] = INPUT.kpis.map((kpi) => {
  const history = INPUT.histories[kpi.id] ?? [];
  const currentValue = history.length > 0 ? history[history.length - 1].value : null;
  const status = currentValue === null ? "off-track" : rateKpi(kpi, currentValue);
  return {
    ...kpi,
    currentValue,
    history,
    status,
    trend: computeTrend(history.map((p) => p.value)),
  };
});

const box = { width: 408, height: 120, margin: 4 };
const round = (n: number) => Math.round(n * 100) / 100;
const dotsPath = (points: readonly { x: number; y: number }[]) =>
  points.map(({ x, y }) => `M${round(x)},${round(y)}h0`).join("");

let sink = 0;
for (let pass = 0; pass < PASSES; pass += 1) {
  // Fresh objects each pass, as a new load hands the page.
  const round = kpis.map((kpi) => ({ ...kpi }));
  const times = [0, 0, 0, 0];
  for (const kpi of round) {
    let t = now();
    const figures = cardFigures(kpi);
    let u = now();
    times[0] += u - t;
    const days = periodSeries(kpi);
    t = now();
    times[1] += t - u;
    const geometry = sparklineGeometry(days, box);
    u = now();
    times[2] += u - t;
    const dots = dotsPath(geometry.valuePoints);
    times[3] += now() - u;
    sink += figures.ideal + days.ideals.length + geometry.idealPath.length + dots.length;
  }
  print(`pass ${pass} ${times.map((ms) => ms.toFixed(3)).join(" ")}`);
}
print(`sink ${sink}`);
