import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { initI18n } from "../../i18n/i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { kpi as kpiRecord } from "../../testing/workspace-fixtures";
import { KpiSparkline } from "./kpi-sparkline";

// Five days, a value on the first, third and last: the chart spans 200 px between its margins.
const KPI: EnrichedKpi = {
  ...kpiRecord("k1", { period: "custom", periodStart: "2026-03-01", periodEnd: "2026-03-05" }),
  currentValue: 40,
  history: [
    { date: "2026-03-01", value: 10 },
    { date: "2026-03-03", value: 30 },
    { date: "2026-03-05", value: 40 },
  ],
  status: "on-track",
  trend: 0,
};
const WIDTH = 208;

beforeAll(() => initI18n("en"));
afterEach(cleanup);

function hoverAt(x: number) {
  const chart = document.querySelector<HTMLElement>('[data-slot="sparkline"]')!;
  chart.getBoundingClientRect = () => new DOMRect(0, 0, WIDTH, 120);
  fireEvent.pointerMove(chart, { clientX: x });
  return document.querySelector('[role="tooltip"]');
}

describe("KpiSparkline", () => {
  it("draws without measuring: one dot per recorded day, stretched from a fixed box", () => {
    render(<KpiSparkline kpi={KPI} color="#00d4ff" />);
    const svg = document.querySelector("svg")!;
    expect(svg.getAttribute("preserveAspectRatio")).toBe("none");
    const dots = [...document.querySelectorAll("path")].at(-1)!.getAttribute("d")!;
    expect(dots.match(/M/g)).toHaveLength(3);
  });

  it.each([
    [0, "Mar 01", "Actual : 10"],
    [60, "Mar 02", null],
    [110, "Mar 03", "Actual : 30"],
    [WIDTH, "Mar 05", "Actual : 40"],
  ])("at x=%i shows the day %s", (x, label, actual) => {
    render(<KpiSparkline kpi={KPI} color="#00d4ff" />);
    const tip = hoverAt(x)!;
    expect(tip.firstElementChild!.textContent).toBe(label);
    expect(tip.textContent).toContain("Target : 100");
    if (actual) expect(tip.textContent).toContain(actual);
    else expect(tip.textContent).not.toContain("Actual");
  });
});
