import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi, writeValue } from "../../testing/workspace-fixtures";
import { dayKeyOf } from "../../store/calendar-days";
import type { KpiDefinition } from "../../store/types";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US", osType: () => "linux" }));

const load = async () => {
  const { initI18n, setLanguage } = await import("../../i18n/i18n");
  await initI18n("en");
  return {
    setLanguage,
    ...(await import("../../bridge/invoke")),
    ...(await import("./entry-page")),
    toasts: await import("../../shell/toast"),
  };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

beforeAll(async () => {
  ({ page } = await freshPage(load));
});

afterEach(async () => {
  cleanup();
  for (const toast of page.toasts.getToasts()) page.toasts.dismissToast(toast.id);
  await act(() => page.setLanguage("en"));
});

/** Opens the page on KPIs named "KPI <id>"; a definition given whole is stored as it is. */
async function open(kpis: (string | KpiDefinition)[]) {
  host = new FakeHost();
  page.setTransport(host.transport);
  host.writeJson(
    "zelvanor/kpi-definitions.json",
    kpis.map((id) => (typeof id === "string" ? kpi(id, { name: `KPI ${id}` }) : id)),
  );
  render(
    <MemoryRouter>
      <page.EntryPage />
    </MemoryRouter>,
  );
  await screen.findByText("Daily Entry");
}

const type = (id: string, text: string) =>
  fireEvent.change(screen.getByRole("textbox", { name: `KPI ${id}` }), { target: { value: text } });

/** The values stored per KPI id, from the entry files written. */
function storedValues(): Record<string, number[]> {
  const stored: Record<string, number[]> = {};
  for (const name of host.list("zelvanor/entries")) {
    const entry = host.readJson(`zelvanor/entries/${name}`) as { kpiId: string; value: number };
    (stored[entry.kpiId] ??= []).push(entry.value);
  }
  return stored;
}

const toastTitles = () => page.toasts.getToasts().map((toast) => toast.title);

/** How often the page has read the file `name` of the data folder, alone or in a batch. */
function readsOf(name: string): number {
  const paths = host.calls.flatMap(({ cmd, args }) =>
    cmd === "plugin:fs|read_text_file"
      ? [args.path]
      : cmd === "plugin:fs|read_text_files"
        ? (args.paths as unknown[])
        : [],
  );
  return paths.filter((path) => String(path).endsWith(`zelvanor/${name}`)).length;
}

const lastValues = (ids: string[]) =>
  ids.map((id) =>
    screen
      .getByRole("textbox", { name: `KPI ${id}` })
      .closest("[data-kpi]")
      ?.querySelector("[data-slot=last-value]")
      ?.textContent?.trim(),
  );

describe("entry page", () => {
  it.each([
    [["manual"], "— (1)", "To capture today: manual KPI · auto KPIs"],
    [["manual", "http"], "— (2)", "To capture today: manual KPI · auto KPI"],
  ] as const)("lists %j of a project no project has as %s", async (sources, scope, capture) => {
    await open(sources.map((source, i) => kpi(`k${i}`, { projectId: "gone", source })));
    expect(screen.getByRole("combobox", { name: "Scope" }).textContent).toMatch(scope);
    expect(document.querySelector("[data-slot=capture-line]")?.textContent).toBe(capture);
  });

  it("writes targets, last values, trends and today's fetched values as a German reader reads them", async () => {
    const daysAgo = (count: number) => {
      const day = new Date();
      day.setDate(day.getDate() - count);
      return dayKeyOf(day);
    };
    host = new FakeHost();
    page.setTransport(host.transport);
    host.writeJson("zelvanor/kpi-definitions.json", [
      kpi("people", { name: "Team", unit: "people", target: 1_250_000 }),
      kpi("eur", { name: "Revenue", unit: "EUR", target: 1_250_000 }),
      kpi("pct", { name: "Share", unit: "%", target: 99.5 }),
      kpi("auto", { name: "Visits", unit: "", target: 2000, source: "http" }),
    ]);
    writeValue(host, daysAgo(1), "people", 70.67);
    writeValue(host, daysAgo(1), "eur", 1234.56);
    // Seven days at 100, then seven at 112.5: a trend of +12.5%.
    for (let i = 13; i >= 0; i -= 1) writeValue(host, daysAgo(i), "pct", i >= 7 ? 100 : 112.5);
    writeValue(host, daysAgo(0), "auto", 1862.5);
    await act(() => page.setLanguage("de"));
    render(
      <MemoryRouter>
        <page.EntryPage />
      </MemoryRouter>,
    );
    await screen.findByText("Tägliche Erfassung");
    const row = (id: string) => document.querySelector<HTMLElement>(`[data-kpi="${id}"]`)!;
    const read = (id: string, slot: string) =>
      row(id).querySelector(`[data-slot=${slot}]`)?.textContent?.replace(/\s/g, " ");
    const target = (id: string) => read(id, "target");
    await waitFor(() => expect(read("people", "last-value")).toBe("Letzter Wert: 70,67 people"));
    expect.soft(target("people")).toBe("1.250.000 people");
    expect.soft(read("eur", "last-value")).toBe("Letzter Wert: 1.235 EUR");
    expect.soft(target("eur")).toBe("1.250.000 EUR");
    expect.soft(read("pct", "last-value")).toBe("Letzter Wert: 112,5 %");
    expect.soft(target("pct")).toBe("99,5 %");
    expect.soft(read("pct", "trend")).toBe("+12,5%");
    expect.soft(target("auto")).toBe("2.000");
    expect.soft(read("auto", "last-value")).toBe("Letzter Wert: 1.862,5");
    expect.soft(read("auto", "today-value")).toBe("1.862,5");
  });

  it("reads German input by German rules on the row's own save", async () => {
    await open(["a", "b"]);
    await act(() => page.setLanguage("de"));
    type("a", "1.234");
    type("b", "1,5");
    for (const row of ["a", "b"]) {
      const save = screen.getAllByRole("button", { name: "Speichern" })[row === "a" ? 0 : 1];
      await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
      fireEvent.click(save);
      await waitFor(() => expect(storedValues()[row]).toBeDefined());
    }
    expect(storedValues()).toEqual({ a: [1234], b: [1.5] });
  });

  it("refuses a value it cannot read and writes nothing", async () => {
    await open(["a"]);
    type("a", "12abc");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(toastTitles()).toEqual(["Not a valid number"]));
    expect(storedValues()).toEqual({});
  });

  it("stops saving all at a failing write and keeps the unsaved texts", async () => {
    await open(["a", "b", "c", "d"]);
    host.fail("write_text_file", (path) => path.includes("_b_"), { error: "disk full" });
    type("a", "1");
    type("b", "2");
    type("c", "x");
    type("d", "4");
    fireEvent.click(screen.getByRole("button", { name: "Save All Entries" }));
    await waitFor(() => expect(toastTitles()).toHaveLength(2));
    expect(toastTitles()).toEqual(["1 entry saved", "Save failed"]);
    expect(page.toasts.getToasts()[1].description).toMatch(/^KPI b: .*disk full/);
    expect(storedValues()).toEqual({ a: [1] });
    const text = (id: string) =>
      (screen.getByRole("textbox", { name: `KPI ${id}` }) as HTMLInputElement).value;
    expect([text("b"), text("c"), text("d")]).toEqual(["2", "x", "4"]);
  });

  it("saves all valid values and then reports the invalid ones", async () => {
    await open(["a", "b", "c", "d"]);
    type("a", "1");
    type("b", "oops");
    type("c", "3");
    type("d", "4");
    fireEvent.click(screen.getByRole("button", { name: "Save All Entries" }));
    await waitFor(() => expect(toastTitles()).toHaveLength(2));
    expect(toastTitles()).toEqual([
      "1 value wasn't a valid number and was skipped",
      "3 entries saved",
    ]);
    expect(storedValues()).toEqual({ a: [1], c: [3], d: [4] });
    await screen.findByText(/^Saved at /);
  });

  it("reloads its data once after saving all, and after a single save", async () => {
    const ids = ["a", "b", "c", "d", "e", "f"];
    await open(ids);
    // Only the page's loaders read these two files: one read of each is one reload.
    const reloads = () => [readsOf("projects.json"), readsOf("fetch-log.json")];
    await waitFor(() => expect(reloads()).toEqual([1, 1]));
    ids.forEach((id, i) => type(id, String(10 + i)));
    // Frames pass between the saves, as they do on a real disk.
    const held = host.hold("write_text_file", (path) => path.includes("_d_"));
    fireEvent.click(screen.getByRole("button", { name: "Save All Entries" }));
    await held.reached;
    for (let i = 0; i < 3; i++) await act(() => new Promise(requestAnimationFrame));
    held.release();
    await waitFor(() =>
      expect(lastValues(ids)).toEqual(ids.map((_, i) => `Last value: ${10 + i}`)),
    );
    expect(toastTitles()).toEqual(["6 entries saved"]);
    expect(reloads()).toEqual([2, 2]);

    type("c", "99");
    fireEvent.click(screen.getAllByRole("button", { name: "Save" })[2]);
    await waitFor(() => expect(lastValues(["c"])).toEqual(["Last value: 99"]));
    expect(reloads()).toEqual([3, 3]);
  });

  it("leaves focus where the user continues after each save", async () => {
    await open(["a", "b"]);
    const field = (id: string) => screen.getByRole("textbox", { name: `KPI ${id}` });
    const saveRow = async (id: string) => {
      const save = screen.getAllByRole("button", { name: "Save" })[id === "a" ? 0 : 1];
      await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
      save.focus();
      fireEvent.click(save);
      await waitFor(() => expect(storedValues()[id]).toBeDefined());
    };
    type("a", "1");
    await saveRow("a");
    await waitFor(() => expect(document.activeElement).toBe(field("b")));
    type("b", "2");
    await saveRow("b");
    await waitFor(() => expect(document.activeElement).toBe(field("b")));
    const saveAll = screen.getByRole("button", { name: "Save All Entries" });
    saveAll.focus();
    fireEvent.click(saveAll);
    await waitFor(() => expect(toastTitles()).toContain("2 entries saved"));
    await waitFor(() => expect(document.activeElement).toBe(saveAll));
  });

  it.each(["row", "all"] as const)(
    "leaves focus where the user moved while a save (%s) ran",
    async (which) => {
      await open(["a", "b", "c"]);
      const field = (id: string) => screen.getByRole("textbox", { name: `KPI ${id}` });
      type("a", "1");
      const write = host.hold("write_text_file", (path) => path.includes("_a_"));
      const save =
        which === "row"
          ? screen.getAllByRole("button", { name: "Save" })[0]
          : screen.getByRole("button", { name: "Save All Entries" });
      await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
      save.focus();
      fireEvent.click(save);
      await write.reached;
      field("c").focus();
      write.release();
      await waitFor(() => expect(storedValues()).toEqual({ a: [1] }));
      await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
      await waitFor(() => expect(screen.getByText(/^Saved at /)).toBeTruthy());
      expect(document.activeElement).toBe(field("c"));
    },
  );
});
