import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { FakeHost, settle } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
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
    todayKey: (await import("../../store/calendar-days")).todayKey,
    ...(await import("./kpi-detail-page")),
    toasts: await import("../../shell/toast"),
    events: await import("../../store/data-events"),
    guard: await import("../../automation/source-guard"),
  };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

function Where() {
  const location = useLocation();
  return <div data-testid="where">{location.pathname + location.search}</div>;
}

// One module graph for the file: loading the page with its chart library takes seconds.
beforeAll(async () => {
  ({ page } = await freshPage(load));
});

async function open(path: string, definitions: KpiDefinition[]) {
  host = new FakeHost();
  page.setTransport(host.transport);
  host.writeJson("zelvanor/kpi-definitions.json", definitions);
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/kpi/:kpiId" element={<page.KpiDetailPage />} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

const where = () => screen.getByTestId("where").textContent;

afterEach(() => cleanup());

describe("KPI detail page", () => {
  it("opens the editor once from edit=1 and keeps the other parameters", async () => {
    await open("/kpi/k?edit=1&x=2", [kpi("k", { name: "Revenue" })]);
    await screen.findByTestId("kpi-dialog");
    expect(where()).toBe("/kpi/k?x=2");
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    await waitFor(() => expect(screen.queryByTestId("kpi-dialog")).toBeNull());
    act(() => page.events.notifyDataChanged());
    await screen.findByRole("heading", { name: "Revenue" });
    expect(screen.queryByTestId("kpi-dialog")).toBeNull();
  });

  it("returns focus to the action that opened the value dialog once it is saved", async () => {
    await open("/kpi/k", [kpi("k", { name: "Revenue" })]);
    const add = await screen.findByRole("button", { name: "Add value" });
    add.focus();
    fireEvent.click(add);
    const dialog = await screen.findByTestId("entry-value-dialog");
    const input = dialog.querySelector("input")!;
    await waitFor(() => expect(document.activeElement).toBe(input));
    fireEvent.change(input, { target: { value: "7" } });
    fireEvent.submit(input.closest("form")!);
    await waitFor(() => expect(screen.queryByTestId("entry-value-dialog")).toBeNull());
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add value" })),
    );
  });

  it("keeps the placeholder for an id no KPI has", async () => {
    await open("/kpi/nope", [kpi("k")]);
    await waitFor(() => expect(host.callsOf("plugin:fs|read_text_file").length).toBeGreaterThan(0));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.getByRole("status").getAttribute("data-variant")).toBe("detail");
    expect(screen.queryByRole("heading")).toBeNull();
  });

  it.each([
    ["en", "manual", ["Rev"], "Rev (Copy)", "KPI duplicated", "Rev"],
    ["de", "http", ["Rev", "Rev (Kopieren)"], "Rev (Kopieren 2)", "KPI dupliziert", "Die Kopie"],
  ])(
    "duplicates in %s a %s KPI under a free name",
    async (language, source, names, copyName, title, description) => {
      const definitions = names.map((name, i) =>
        kpi(`k${i}`, { name, source: source as KpiDefinition["source"] }),
      );
      await open("/kpi/k0", definitions);
      await act(() => page.setLanguage(language as "en" | "de"));
      const button = await screen.findByRole("button", {
        name: language === "de" ? "Duplizieren" : "Duplicate",
      });
      fireEvent.click(button);
      await waitFor(() => expect(where()).not.toBe("/kpi/k0"));
      const stored = host.readJson("zelvanor/kpi-definitions.json") as KpiDefinition[];
      const copy = stored[stored.length - 1];
      expect(copy.name).toBe(copyName);
      expect(where()).toBe(`/kpi/${copy.id}`);
      const [toast] = page.toasts.getToasts();
      expect(toast.title).toBe(title);
      expect(toast.description).toContain(description);
      await act(() => page.setLanguage("en"));
    },
  );

  it.each([
    // The ideal reads as the dashboard and the entry page read the unit: two places for people.
    ["people", 15_386_301.37, 12_000_000.5, "15.386.301,37 people", "12.000.000,5 people", "-22%"],
    ["count", 100, 1334.4, "100 count", "1.334 count", "+1.234%"],
    ["EUR", 1500, 999.5, "1.500 EUR", "999,50 EUR", "-33%"],
  ])(
    "writes the pills and gaps of a KPI in %j as a German reader reads them",
    async (unit, target, value, ideal, current, gap) => {
      await open("/kpi/k", [kpi("k", { unit, target, metricKind: "snapshot" })]);
      writeValue(host, page.todayKey(), "k", value);
      await act(() => page.setLanguage("de"));
      try {
        act(() => page.events.notifyDataChanged());
        const pill = (name: string) =>
          document.querySelector(`[data-pill=${name}] .font-mono`)?.textContent;
        await waitFor(() => expect(pill("current")).toBe(current));
        expect.soft(pill("ideal")).toBe(ideal);
        expect.soft(pill("target")).toBe(ideal);
        const gapCell = document.querySelector("[data-slot=history-table] [data-slot=gap]");
        expect.soft(gapCell?.textContent).toBe(gap);
        const chip = document.querySelector("[data-slot=gap-chip]")?.textContent;
        expect.soft(chip).toBe(`${gap} vs. Ziel`);
      } finally {
        await act(() => page.setLanguage("en"));
      }
    },
  );

  it("lists today's values only when there are several, oldest first", async () => {
    await open("/kpi/k", [kpi("k", { unit: "" })]);
    const day = page.todayKey();
    writeValue(host, day, "k", 3, "08:00");
    act(() => page.events.notifyDataChanged());
    await screen.findByRole("heading", { name: "k" });
    expect(screen.queryByText(/Today ·/)).toBeNull();
    writeValue(host, day, "k", 5, "09:00");
    act(() => page.events.notifyDataChanged());
    await screen.findByText("Today · 2 entries");
  });

  it("shows a dash, never NaN, where a custom period's dates cannot be read", async () => {
    const definition = kpi("k", {
      metricKind: "cumulative",
      period: "custom",
      periodStart: "2026-02-30",
      periodEnd: "later",
    });
    await open("/kpi/k", [definition]);
    writeValue(host, "2026-03-05", "k", 4);
    act(() => page.events.notifyDataChanged());
    const row = await waitFor(() => {
      const found = document.querySelector("[data-slot=history-table] tbody tr");
      if (!found) throw new Error("no history row yet");
      return found;
    });
    const cells = [...row.querySelectorAll("td")].map((cell) => cell.textContent);
    expect(cells.slice(1, 4)).toEqual(["4", "—", "—"]);
    const ideal = document.querySelector("[data-pill=ideal]")!.textContent;
    expect(ideal).toMatch(/^—/);
    expect(document.querySelector("main, body")!.textContent).not.toMatch(/NaN/);
  });
});

describe("deleting a day from the history", () => {
  it.each([
    [false, [4, 5], undefined],
    [true, [], "Entry deleted"],
  ])("confirmed %s leaves %j and toasts %s", async (confirmed, remaining, toast) => {
    await open("/kpi/k", [kpi("k")]);
    for (const toastShown of page.toasts.getToasts()) page.toasts.dismissToast(toastShown.id);
    writeValue(host, "2026-03-05", "k", 4, "08:00");
    writeValue(host, "2026-03-05", "k", 5, "09:00");
    host.on("plugin:dialog|message", () => confirmed);
    act(() => page.events.notifyDataChanged());
    fireEvent.click(await screen.findByRole("button", { name: "Delete entry" }));
    await waitFor(() => expect(host.callsOf("plugin:dialog|message")).toHaveLength(1));
    expect(host.callsOf("plugin:dialog|message")[0]).toMatchObject({
      title: "Delete entry",
      kind: "warning",
      buttons: "OkCancel",
      message: "Delete the entry from Thu, Mar 5, 2026? This cannot be undone.",
    });
    await act(() => settle());
    await waitFor(() => expect(page.toasts.getToasts()[0]?.title).toBe(toast));
    const values = host
      .list("zelvanor/entries")
      .map((name) => (host.readJson(`zelvanor/entries/${name}`) as { value: number }).value);
    expect(values).toEqual(remaining);
  });
});

describe("Run now right after an edit is saved", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  const KPIS = /kpi-definitions\.json$/;
  const URL = "http://127.0.0.1:8080/stats";

  it("runs the definition as saved, not the approved one the page still shows", async () => {
    const fingerprint = page.guard.httpApprovalFingerprint(URL, {}, "data.value");
    const approved = kpi("k", {
      name: "Visitors",
      source: "http",
      httpUrl: URL,
      httpJsonPath: "data.value",
      commandApprovedHash: await page.guard.sha256Hex(fingerprint),
    });
    await open("/kpi/k", [approved]);
    host.on("run_http_get", () => ({
      status: 200,
      body: JSON.stringify({ data: { value: 3 } }),
      truncated: false,
      effectiveUrl: URL,
      effectiveMethod: "GET",
    }));
    for (const shown of page.toasts.getToasts()) page.toasts.dismissToast(shown.id);
    fireEvent.click(await screen.findByRole("button", { name: "Edit" }));
    const url = (await screen.findByLabelText("URL")) as HTMLInputElement;
    fireEvent.change(url, { target: { value: `${URL}?v=2` } });
    const approval = () =>
      document.querySelector("[data-slot=approval-banner]")?.getAttribute("data-approved");
    await waitFor(() => expect(approval()).toBe("false"));

    // The save lands; the page's reload after it is held, so the page keeps the approved copy.
    const save = host.hold("replace_text_file_if", KPIS);
    fireEvent.click(screen.getByRole("button", { name: "Save Changes" }));
    await save.reached;
    const reload = host.hold("read_text_file", KPIS);
    save.release();
    await reload.reached;
    await waitFor(() => expect(screen.queryByTestId("kpi-dialog")).toBeNull());
    const [saved] = host.readJson("zelvanor/kpi-definitions.json") as KpiDefinition[];
    expect([saved.httpUrl, saved.commandApprovedHash]).toEqual([`${URL}?v=2`, undefined]);

    fireEvent.click(screen.getByRole("button", { name: "Run now" }));
    await act(settle);
    reload.release();
    await waitFor(() =>
      expect(page.toasts.getToasts().map((t) => [t.variant, t.description])).toContainEqual([
        "error",
        "Visitors: HTTP config not approved — please confirm in KPI settings",
      ]),
    );
    expect(host.callsOf("run_http_get")).toEqual([]);
  });
});
