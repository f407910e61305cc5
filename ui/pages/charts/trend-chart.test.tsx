import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US" }));

import { initI18n } from "../../i18n/i18n";
import { dayKeyOf } from "../../store/calendar-days";
import { enrichedKpi } from "../../testing/enriched-kpi";
import { KpiTrendChart } from "./trend-chart";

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
