import { describe, expect, it } from "vitest";
import { enrichedKpi } from "../../testing/enriched-kpi";
import { historyRows } from "./history-rows";

describe("history rows", () => {
  it.each([
    // direction, value, sign label, tone
    ["down", 80, "+20%", "emerald"],
    ["down", 105, "-5%", "amber"],
    ["down", 130, "-30%", "red"],
    ["up", 95, "-5%", "amber"],
    ["up", 90, "-10%", "red"],
    ["up", 100, "+0%", "emerald"],
  ] as const)("direction %s, %i against 100 shows %s in %s", (direction, value, label, tone) => {
    const kpi = enrichedKpi("k", { direction, history: [{ date: "2026-03-05", value }] });
    const [row] = historyRows(kpi);
    expect(row.ideal).toBe(100);
    expect([`${row.gap.good ? "+" : "-"}${Math.round(row.gap.percent)}%`, row.tone]).toEqual([
      label,
      tone,
    ]);
  });

  it("rate a day before the period against an ideal of 0, newest day first", () => {
    const year = new Date().getFullYear();
    const kpi = enrichedKpi("k", {
      metricKind: "cumulative",
      history: [
        { date: `${year - 1}-12-30`, value: 3 },
        { date: `${year - 1}-12-31`, value: 0 },
      ],
    });
    const rows = historyRows(kpi);
    expect(rows.map((row) => row.date)).toEqual([`${year - 1}-12-31`, `${year - 1}-12-30`]);
    expect(rows.map((row) => [row.ideal, row.gap.percent, row.tone])).toEqual([
      [0, 0, "emerald"],
      [0, 0, "emerald"],
    ]);
  });
});
