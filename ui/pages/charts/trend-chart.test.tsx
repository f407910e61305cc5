import { act, cleanup, render, screen } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US" }));

import { initI18n, setLanguage } from "../../i18n/i18n";
import { dayKeyOf } from "../../store/calendar-days";
import { enrichedKpi } from "../../testing/enriched-kpi";
import type { SparklinePoint } from "./chart-points";
import { KpiTrendChart } from "./trend-chart";
import { TrendPlot } from "./trend-plot";
import { labelWidth } from "./value-axis";

beforeAll(() => initI18n("en"));
afterEach(cleanup);

/** Values on the `count` days up to today. */
function history(count: number, value: number) {
  return Array.from({ length: count }, (_, i) => {
    const day = new Date();
    day.setDate(day.getDate() - (count - 1 - i));
    return { date: dayKeyOf(day), value };
  });
}

describe("KpiTrendChart header", () => {
  it.each([
    ["snapshot", 12, 120, "+20% vs target", "Target", "Last 12 days"],
    ["snapshot", 3, 50, "-50% vs target", "Target", "Last 3 days"],
    ["cumulative", 1, 0, null, "Ideal Trend", "Last 1 day"],
  ] as const)("%s with %i values of %d", (metricKind, days, value, chip, legend, count) => {
    const kpi = enrichedKpi("k", { metricKind, target: 100, history: history(days, value) });
    const { container } = render(<KpiTrendChart kpi={kpi} days={90} />);
    expect(screen.getByText(count)).toBeTruthy();
    expect(screen.getByText(legend)).toBeTruthy();
    const shown = container.querySelector("[data-slot=gap-chip]")?.textContent ?? null;
    // A cumulative KPI's ideal today is above 0 on every day but the period's first.
    if (chip) expect(shown).toBe(chip);
    else expect(shown).toMatch(/^-100% vs ideal$|^\+0% vs ideal$/);
  });
});

describe("KpiTrendChart plot", () => {
  const COLOR = "#00d4ff";
  const points: SparklinePoint[] = [
    { date: "2026-03-01", label: "01 Mar", value: 40000, ideal: 10000 },
    { date: "2026-03-02", label: "02 Mar", value: null, ideal: 20000 },
    { date: "2026-03-03", label: "03 Mar", value: 101739.13, ideal: 30000 },
  ];

  function draw(reducedMotion: boolean, drawn: SparklinePoint[] = points) {
    vi.spyOn(window, "matchMedia").mockImplementation(
      (media) =>
        ({
          media,
          matches: reducedMotion,
          addEventListener: () => {},
          removeEventListener: () => {},
        }) as unknown as MediaQueryList,
    );
    const { container } = render(
      <TrendPlot
        id="k"
        points={drawn}
        color={COLOR}
        background="#000"
        height={300}
        tooltip={() => null}
      />,
    );
    return {
      dots: () => [...container.querySelectorAll(".trend-actual .trend-dot")],
      /** The animation the style sheet gives the values' curve and dots, if any. */
      reveal: () => {
        const curve = container.querySelector(`path.recharts-area-curve[stroke="${COLOR}"]`);
        const plot = container.firstElementChild!;
        if (!curve?.closest(".trend-actual")) throw new Error("the values' curve is missing");
        return /animate-\[sparkline-reveal_0\.8s_ease-out\]/.exec(plot.className)?.[0] ?? null;
      },
      ticks: () =>
        [...container.querySelectorAll(".recharts-yAxis-tick-labels text")].map((tick) =>
          tick.textContent?.replace(/\s/g, " "),
        ),
      /** Where the plot starts, right of the value axis's labels. */
      plotLeft: () =>
        Number(
          container.querySelector(".recharts-cartesian-grid-horizontal line")?.getAttribute("x1"),
        ),
      /** Where each value label ends and how wide it may be drawn, left of the plot. */
      labelEnds: () =>
        [...container.querySelectorAll(".recharts-yAxis-tick-labels text")].map((tick) => [
          Number(tick.getAttribute("x")),
          tick.getAttribute("text-anchor"),
        ]),
    };
  }

  beforeAll(() => {
    // jsdom lays nothing out: the plot is drawn at this width.
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(
      DOMRect.fromRect({ width: 600, height: 300 }),
    );
    window.matchMedia ??= (() => ({})) as unknown as typeof window.matchMedia;
  });
  afterAll(() => vi.restoreAllMocks());

  it("marks each value with a dot and labels the value axis with round marks only", () => {
    const plot = draw(true);
    expect(plot.dots().map((dot) => [dot.getAttribute("r"), dot.getAttribute("fill")])).toEqual([
      ["2", COLOR],
      ["2", COLOR],
    ]);
    expect(plot.ticks()).toEqual([
      "0",
      "20,000",
      "40,000",
      "60,000",
      "80,000",
      "100,000",
      "120,000",
    ]);
  });

  // Around 16,000,000 the plain labels were cut at the left: 16000000 read 6000000, and
  // 12000000 read 2000000 like the real 2M mark.
  const millions = [15_200_000, null, 15_800_000].map((value, i) => ({
    date: `2026-03-0${i + 1}`,
    label: `0${i + 1} Mar`,
    value,
    ideal: 14_000_000 + i * 500_000,
  }));
  it.each([
    ["en", ["0", "2M", "4M", "6M", "8M", "10M", "12M", "14M", "16M"]],
    [
      "de",
      ["0", "2 Mio.", "4 Mio.", "6 Mio.", "8 Mio.", "10 Mio.", "12 Mio.", "14 Mio.", "16 Mio."],
    ],
  ] as const)(
    "labels values around 16 million whole and distinct in %s",
    async (language, labels) => {
      await act(() => setLanguage(language));
      try {
        const plot = draw(true, millions);
        expect(plot.ticks()).toEqual(labels);
        // Each label ends left of the plot, with room for the whole label before the left edge.
        for (const label of labels)
          expect(labelWidth(label) + 12).toBeLessThanOrEqual(plot.plotLeft());
        for (const [x, anchor] of plot.labelEnds()) {
          expect(anchor).toBe("end");
          expect(x).toBe(plot.plotLeft() - 12);
        }
      } finally {
        await act(() => setLanguage("en"));
      }
    },
  );

  it("rises into place over 800 ms, but shows at once when the system asks for less motion", () => {
    expect(draw(true).reveal()).toBeNull();
    cleanup();
    expect(draw(false).reveal()).toBe("animate-[sparkline-reveal_0.8s_ease-out]");
  });
});
