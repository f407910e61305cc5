import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi, writeValue } from "../../testing/workspace-fixtures";
import type { KpiDefinition } from "../../store/types";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US", osType: () => "linux" }));

const load = async () => {
  const { initI18n, setLanguage } = await import("../../i18n/i18n");
  await initI18n("en");
  return {
    setLanguage,
    ...(await import("../../bridge/invoke")),
    ...(await import("./reports-page")),
  };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

beforeAll(async () => {
  ({ page } = await freshPage(load));
});

afterEach(() => cleanup());

function cells(id: string) {
  const row = document.querySelector(`[data-kpi="${id}"]`)!;
  const delta = row.querySelector("[data-slot=delta]")!;
  return {
    value: row.querySelector("[data-slot=value]")!.textContent,
    delta: delta.textContent,
    good: delta.getAttribute("data-good"),
    rating: row.querySelector("[data-slot=rating]")!.textContent,
  };
}

/** A fresh workspace with these KPIs and values (KPI id, day, value). */
function workspace(definitions: KpiDefinition[], values: [string, string, number][]) {
  host = new FakeHost();
  page.setTransport(host.transport);
  host.writeJson("zelvanor/kpi-definitions.json", definitions);
  for (const [id, day, value] of values) writeValue(host, day, id, value);
}

describe("weekly report", () => {
  it("compares each KPI's newest value with the last one at least 7 days older", async () => {
    const definitions = [
      kpi("week", { target: 1000 }),
      kpi("six", { target: 1000 }),
      kpi("gaps", { target: 1000 }),
      kpi("down", { direction: "down", target: 1000 }),
      kpi("zero", { target: 1000 }),
      kpi("none"),
    ];
    workspace(definitions, [
      ["week", "2026-03-01", 100],
      ["week", "2026-03-08", 110],
      ["six", "2026-03-02", 100],
      ["six", "2026-03-08", 150],
      ["gaps", "2026-02-01", 50],
      ["gaps", "2026-02-20", 80],
      ["gaps", "2026-03-04", 10],
      ["gaps", "2026-03-08", 100],
      ["down", "2026-03-01", 200],
      ["down", "2026-03-08", 150],
      ["zero", "2026-03-01", 0],
      ["zero", "2026-03-08", 5],
    ]);
    render(<page.ReportsPage />);
    await screen.findByText("Weekly Review");
    expect(cells("week")).toMatchObject({ value: "110", delta: "+10.0%", good: "true" });
    expect(cells("six")).toMatchObject({ delta: "—", good: null });
    expect(cells("gaps")).toMatchObject({ delta: "+25.0%" });
    expect(cells("down")).toMatchObject({ delta: "-25.0%", good: "true" });
    expect(cells("zero")).toMatchObject({ delta: "+0.0%", good: "true" });
    expect(cells("none")).toEqual({ value: "—", delta: "—", good: null, rating: "No data" });
  });

  it("writes values and changes as a German reader reads them", async () => {
    const definitions = [
      kpi("rise", { unit: "EUR", target: 1_250_000 }),
      kpi("fall", { direction: "down", unit: "people", target: 10 }),
      kpi("tiny", { unit: "", target: 10 }),
    ];
    workspace(definitions, [
      ["rise", "2026-03-01", 8000],
      ["rise", "2026-03-08", 9234.56],
      ["fall", "2026-03-01", 8000],
      ["fall", "2026-03-08", 7000.5],
      ["tiny", "2026-03-01", 0.75],
      ["tiny", "2026-03-08", 0.7575],
    ]);
    await act(() => page.setLanguage("de"));
    try {
      render(<page.ReportsPage />);
      await screen.findByText("Wochenrückblick");
      expect(cells("rise")).toMatchObject({ value: "9.235", delta: "+15,4%", good: "true" });
      expect(cells("fall")).toMatchObject({ value: "7.000,5", delta: "-12,5%", good: "true" });
      expect(cells("tiny")).toMatchObject({ value: "0,76", delta: "+1,0%", good: "true" });
      const target = document.querySelector('[data-kpi="rise"] [data-slot=target]')?.textContent;
      expect(target).toBe("Ziel: 1.250.000 EUR");
    } finally {
      await act(() => page.setLanguage("en"));
    }
  });

  it("shows the empty state and still offers printing through the host", async () => {
    workspace([], []);
    host.on("plugin:webview|print", () => null);
    render(<page.ReportsPage />);
    await screen.findByText("No KPIs yet — create some to generate a review.");
    fireEvent.click(screen.getByRole("button", { name: "Print / Save as PDF" }));
    await waitFor(() => expect(host.callsOf("plugin:webview|print")).toHaveLength(1));
  });
});
