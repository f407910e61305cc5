import { act, cleanup, render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { initI18n } from "../../i18n/i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { kpi as kpiRecord } from "../../testing/workspace-fixtures";
import { KpiCard, PULSE_MS } from "./kpi-card";

function enriched(fields: Partial<EnrichedKpi> = {}): EnrichedKpi {
  return {
    ...kpiRecord("k1"),
    currentValue: 5,
    history: [{ date: "2026-03-10", value: 5 }],
    status: "off-track",
    trend: 0,
    ...fields,
  };
}

const inRouter = (node: React.ReactNode) => <MemoryRouter>{node}</MemoryRouter>;
const card = () => document.querySelector<HTMLElement>('[data-slot="kpi-card"]')!;
const link = () => document.querySelector("a")!.getAttribute("href");
const value = () => document.querySelector('[data-slot="kpi-value"]')!;

beforeAll(() => initI18n("en"));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("KpiCard", () => {
  it.each([
    [0, "cyan"],
    [1, "purple"],
    [2, "emerald"],
    [3, "amber"],
    [4, "red"],
    [5, "violet"],
    [6, "cyan"],
    [13, "purple"],
  ])("index %i has the accent %s", (index, colour) => {
    render(inRouter(<KpiCard kpi={enriched()} index={index} />));
    expect(card().dataset.color).toBe(colour);
  });

  it("opens the KPI page, and a broken KPI its editor with the failure shown", () => {
    render(inRouter(<KpiCard kpi={enriched()} />));
    expect(link()).toBe("/kpi/k1");
    cleanup();
    render(
      inRouter(<KpiCard kpi={enriched({ status: "broken", enrichmentError: "bad entries" })} />),
    );
    expect(link()).toBe("/kpi/k1?edit=1");
    expect(card().textContent).toContain("bad entries");
    expect(card().dataset.color).toBeUndefined();
  });

  it("shows a dash, the neutral dot and the add-value chip without any value", () => {
    render(inRouter(<KpiCard kpi={enriched({ currentValue: null, history: [] })} />));
    expect(value().textContent).toBe("—");
    expect(card().textContent).toContain("Add today's value");
    expect(document.querySelector('[data-slot="status-dot"]')!.getAttribute("data-status")).toBe(
      null,
    );
  });

  it("flashes a changed value for a while, not the first one", () => {
    vi.useFakeTimers();
    const { rerender } = render(inRouter(<KpiCard kpi={enriched()} />));
    expect(value().classList.contains("value-pulse")).toBe(false);
    rerender(inRouter(<KpiCard kpi={enriched({ currentValue: 7 })} />));
    expect(value().classList.contains("value-pulse")).toBe(true);
    act(() => vi.advanceTimersByTime(PULSE_MS - 1));
    rerender(inRouter(<KpiCard kpi={enriched({ currentValue: 7 })} />));
    expect(value().classList.contains("value-pulse")).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(value().classList.contains("value-pulse")).toBe(false);
  });
});
