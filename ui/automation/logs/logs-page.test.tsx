import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi } from "../../testing/workspace-fixtures";
import type { FetchLogItem } from "../../store/types";

const LOG = "zelvanor/fetch-log.json";

let host: FakeHost;
let page: {
  LogsPage: () => React.JSX.Element;
  notify: () => void;
  setLanguage: (language: "en" | "de") => Promise<void>;
};

function item(id: string, fields: Partial<FetchLogItem>): FetchLogItem {
  return {
    id,
    kpiId: "sh",
    kpiName: "Shell KPI",
    source: "bash",
    success: true,
    value: 1234.5,
    durationMs: 12,
    timestamp: new Date().toISOString(),
    ...fields,
  };
}

const LOG_ITEMS = [
  item("s1", {
    body: undefined,
    stdout: "",
    stderr: "warning: <b>slow</b>\nline 2",
    exitCode: 0,
    effectiveCommand: "echo secret-cmd",
  }),
  item("k1", {
    success: false,
    skipped: true,
    value: undefined,
    error: "Command not approved — please confirm in KPI settings",
  }),
  item("h1", {
    kpiId: "ht",
    kpiName: "HTTP KPI",
    source: "http",
    httpStatus: 200,
    body: `{"v":1}${"x".repeat(4000)}`,
    effectiveUrl: "http://secret-url/",
  }),
  // More than a run stores, as in a hand-edited log.
  item("c1", {
    kpiId: "co",
    kpiName: "Connector KPI",
    source: "connector",
    body: "y".repeat(50_000),
  }),
  item("k2", {
    success: false,
    skipped: true,
    value: undefined,
    error: "Command not approved — please confirm in KPI settings",
  }),
];

beforeEach(async () => {
  ({ host, page } = await freshPage(async () => {
    const { initI18n, setLanguage } = await import("../../i18n/i18n");
    await initI18n("en");
    return {
      setLanguage,
      LogsPage: (await import("./logs-page")).LogsPage,
      notify: (await import("../../store/data-events")).notifyDataChanged,
    };
  }));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.writeJson("zelvanor/kpi-definitions.json", [
    kpi("sh", { name: "Shell KPI", source: "bash" }),
    kpi("m", { name: "Manual KPI" }),
    kpi("ht", { name: "HTTP KPI", source: "http" }),
  ]);
  host.writeJson(LOG, LOG_ITEMS);
});
afterEach(cleanup);

const rowIds = () =>
  [...document.querySelectorAll("[data-slot=log-row]")].map((row) => row.getAttribute("data-id"));
const count = () => screen.getByTestId("logs-count").textContent;

// The popup's closing animation leaves pointer events off for a moment.
const user = () => userEvent.setup({ pointerEventsCheck: 0 });

async function choose(label: string, option: string) {
  const u = user();
  await u.click(screen.getByRole("combobox", { name: label }));
  await u.click(await screen.findByRole("option", { name: option }));
  await waitFor(() => expect(screen.queryByRole("listbox")).toBeNull());
}

async function shown() {
  render(<page.LogsPage />);
  await waitFor(() => expect(rowIds()).toHaveLength(5));
}

describe("LogsPage", () => {
  it("filters by result, source and KPI and counts what it shows", async () => {
    await shown();
    expect(count()).toBe("5 entries");
    await choose("All", "Errors");
    expect(rowIds()).toEqual(["k1", "k2"]);
    for (const row of document.querySelectorAll("[data-slot=log-row]")) {
      expect(row.querySelector("[data-result=error]")).not.toBeNull();
      expect(row.textContent).toContain("Command not approved");
    }
    await choose("All", "All");
    await choose("All sources", "Bash");
    expect(rowIds()).toEqual(["s1", "k1", "k2"]);
    await choose("All sources", "HTTP");
    expect(rowIds()).toEqual(["h1"]);
    expect(count()).toBe("1 entry");
    await choose("All sources", "All sources");
    await choose("All KPIs", "HTTP KPI");
    expect(rowIds()).toEqual(["h1"]);
  });

  it("offers only automatic KPIs and shows an empty filter result with the clear button", async () => {
    await shown();
    const u = user();
    await u.click(screen.getByRole("combobox", { name: "All KPIs" }));
    const options = (await screen.findAllByRole("option")).map((o) => o.textContent);
    expect(options).toEqual(["All KPIs", "Shell KPI", "HTTP KPI"]);
    await u.click(screen.getByRole("option", { name: "HTTP KPI" }));
    await waitFor(() => expect(screen.queryByRole("listbox")).toBeNull());
    await choose("All", "Errors");
    expect(screen.getByText("No entries match this filter.")).toBeTruthy();
    expect(count()).toBe("0 entries");
    expect(screen.getByRole("button", { name: /Clear/ })).toBeTruthy();
  });

  it.each([
    // KPI id, its unit, value, duration: the value and duration as a German reader reads them.
    ["sh", "", 1862, 1862, "Wert: 1.862", "1.862 ms"],
    ["sh", "EUR", 70.675, 9, "Wert: 70,68", "9 ms"],
    ["sh", "%", 12.25, 12, "Wert: 12,3", "12 ms"],
    ["sh", "count", 1234567.4, 0, "Wert: 1.234.567", "0 ms"],
    // A KPI no longer defined: two fraction digits at most.
    ["gone", "", 0.125, 3, "Wert: 0,13", "3 ms"],
    // A hand-edited item whose value is no number.
    ["sh", "", "1862" as unknown as number, 3, "Wert: —", "3 ms"],
  ])(
    "in German writes %s's value (unit %j) %d",
    async (kpiId, unit, value, durationMs, label, ms) => {
      host.writeJson("zelvanor/kpi-definitions.json", [kpi("sh", { source: "bash", unit })]);
      host.writeJson(LOG, [item("v", { kpiId, value, durationMs })]);
      await act(() => page.setLanguage("de"));
      render(<page.LogsPage />);
      await waitFor(() => expect(rowIds()).toEqual(["v"]));
      const row = document.querySelector("[data-slot=log-row]")!;
      await waitFor(() => expect(row.textContent).toContain(label));
      expect(row.textContent).toContain(ms);
    },
  );

  it("shows a success value and opens the diagnostics as plain text", async () => {
    await shown();
    const [shellRow, , httpRow] = document.querySelectorAll("[data-slot=log-row]");
    expect(shellRow.textContent).toContain("Value: 1,234.5");
    expect(shellRow.textContent).toContain("12 ms");
    fireEvent.click(within(shellRow as HTMLElement).getAllByRole("button")[0]);
    const blocks = [...shellRow.querySelectorAll("[data-slot=log-output-block]")];
    expect(blocks.map((b) => b.firstElementChild?.textContent)).toEqual(["stderr"]);
    expect(blocks[0].querySelector("pre")?.textContent).toBe("warning: <b>slow</b>\nline 2");
    expect(shellRow.querySelector("b")).toBeNull();
    expect(shellRow.textContent).not.toContain("HTTP Status:");
    expect(shellRow.textContent).not.toContain("secret-cmd");

    fireEvent.click(within(httpRow as HTMLElement).getAllByRole("button")[0]);
    expect(httpRow.textContent).toContain("HTTP Status: 200");
    expect(httpRow.querySelector("pre")?.textContent).toHaveLength(4007);
    expect(within(httpRow as HTMLElement).queryByRole("button", { name: "Show more" })).toBeNull();
    expect(httpRow.textContent).not.toContain("secret-url");
    // Still open after a filter hides and shows it again.
    await choose("All sources", "Bash");
    await choose("All sources", "All sources");
    const reopened = document.querySelector("[data-id=h1] button");
    expect(reopened?.getAttribute("aria-expanded")).toBe("true");

    const connectorRow = document.querySelector("[data-id=c1]") as HTMLElement;
    fireEvent.click(within(connectorRow).getAllByRole("button")[0]);
    const body = () => connectorRow.querySelector("pre")?.textContent;
    expect(body()).toHaveLength(4096);
    fireEvent.click(within(connectorRow).getByRole("button", { name: "Show more" }));
    expect(body()).toHaveLength(50_000);
  });

  it("lists a run that ends while it is open at the top", async () => {
    await shown();
    host.writeJson(LOG, [item("new", { kpiName: "Fresh" }), ...LOG_ITEMS]);
    act(() => page.notify());
    await waitFor(() => expect(rowIds()[0]).toBe("new"));
  });

  it.each([
    [false, 5],
    [true, 0],
  ])("clears only after the message box says OK (%s)", async (ok, left) => {
    const asked: unknown[] = [];
    host.on("plugin:dialog|message", (args) => (asked.push(args), ok));
    await shown();
    fireEvent.click(screen.getByRole("button", { name: /Clear/ }));
    await waitFor(() => expect(asked).toHaveLength(1));
    expect(asked[0]).toMatchObject({
      message: "Clear the entire fetch log?",
      title: "Clear log",
      kind: "warning",
      buttons: "OkCancel",
    });
    await waitFor(() => expect(host.readJson(LOG)).toHaveLength(left));
    if (ok) {
      await screen.findByText("No fetch log entries yet.");
      expect(screen.queryByRole("button", { name: /Clear/ })).toBeNull();
    } else {
      expect(rowIds()).toHaveLength(5);
    }
  });
});
