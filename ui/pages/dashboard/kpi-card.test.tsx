import { act, cleanup, render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { kpi as kpiRecord } from "../../testing/workspace-fixtures";
import { KpiCard, PULSE_MS, useCardShared, type KpiCardProps } from "./kpi-card";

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

// As a list renders it, with the texts and colours the list reads once.
function ListedCard(props: Omit<KpiCardProps, "shared">) {
  return <KpiCard {...props} shared={useCardShared()} />;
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
    render(inRouter(<ListedCard kpi={enriched()} index={index} />));
    expect(card().dataset.color).toBe(colour);
  });

  it("opens the KPI page, and a broken KPI its editor with the failure shown", () => {
    render(inRouter(<ListedCard kpi={enriched()} />));
    expect(link()).toBe("/kpi/k1");
    cleanup();
    render(
      inRouter(<ListedCard kpi={enriched({ status: "broken", enrichmentError: "bad entries" })} />),
    );
    expect(link()).toBe("/kpi/k1?edit=1");
    expect(card().textContent).toContain("bad entries");
    expect(card().dataset.color).toBeUndefined();
  });

  it("shows a dash, the neutral dot and the add-value chip without any value", () => {
    render(inRouter(<ListedCard kpi={enriched({ currentValue: null, history: [] })} />));
    expect(value().textContent).toBe("—");
    expect(card().textContent).toContain("Add today's value");
    expect(document.querySelector('[data-slot="status-dot"]')!.getAttribute("data-status")).toBe(
      null,
    );
  });

  it("shows its texts and period in the language switched to, the unchanged card too", async () => {
    render(inRouter(<ListedCard kpi={enriched({ currentValue: null, history: [] })} />));
    expect(card().textContent).toContain("Add today's value");
    expect(card().textContent).toContain("/yr");
    try {
      await act(() => setLanguage("de"));
      expect(card().textContent).toContain("Heutigen Wert eintragen");
      expect(card().textContent).toContain("/Jahr");
    } finally {
      await act(() => setLanguage("en"));
    }
    expect(card().textContent).toContain("Add today's value");
  });

  it("flashes a changed value for a while, not the first one", () => {
    vi.useFakeTimers();
    const { rerender } = render(inRouter(<ListedCard kpi={enriched()} />));
    expect(value().classList.contains("value-pulse")).toBe(false);
    rerender(inRouter(<ListedCard kpi={enriched({ currentValue: 7 })} />));
    expect(value().classList.contains("value-pulse")).toBe(true);
    act(() => vi.advanceTimersByTime(PULSE_MS - 1));
    rerender(inRouter(<ListedCard kpi={enriched({ currentValue: 7 })} />));
    expect(value().classList.contains("value-pulse")).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(value().classList.contains("value-pulse")).toBe(false);
  });
});
