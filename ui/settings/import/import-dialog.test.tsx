import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import { getToasts } from "../../shell/toast";
import type { ImportPreview } from "../../store/import";
import type { Connection } from "../../store/types";
import { FakeHost } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { kpi } from "../../testing/workspace-fixtures";
import { ImportDialog } from "./import-dialog";
import { ReconnectWizard } from "./reconnect-wizard";

const applyImport = vi.hoisted(() => vi.fn());
vi.mock("../../store/import", () => ({ applyImport }));

beforeAll(() => initI18n("en"));
afterEach(cleanup);

const connection = (id: string, connectorId: string, parameters = {}): Connection => ({
  id,
  name: `Conn ${id}`,
  connectorId,
  createdAt: "2026-01-01T00:00:00.000Z",
  parameters,
  credentialRef: `connection.${id}`,
});

function preview(fields: Partial<ImportPreview> = {}): ImportPreview {
  return {
    newProjects: 0,
    newKPIs: 0,
    newEntries: 0,
    newAlerts: 0,
    newConnections: 0,
    conflictProjects: 0,
    conflictKPIs: 0,
    conflictConnections: 0,
    duplicateEntries: 0,
    invalidItems: 0,
    kpiConflicts: [],
    connectionConflicts: [],
    leftOut: { records: [], notListed: 0 },
    ...fields,
  };
}

const threeConflicts = preview({
  newEntries: 4,
  kpiConflicts: [
    {
      id: "k1",
      local: kpi("k1", { name: "MRR", unit: "€" }),
      incoming: kpi("k1", { name: "MRR new", target: 5, unit: "" }),
    },
    { id: "k2", local: kpi("k2"), incoming: kpi("k2", { source: "bash" }) },
  ],
  connectionConflicts: [
    {
      id: "c1",
      local: connection("c1", "plausible", { siteId: "a.example" }),
      incoming: connection("c1", "retired"),
    },
  ],
});

const button = (name: string | RegExp) => screen.getByRole("button", { name });

describe("ImportDialog", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  beforeEach(() => {
    applyImport.mockReset();
    applyImport.mockResolvedValue({ importedKPIs: 0, leftOut: { records: [], notListed: 0 } });
  });

  it("walks two KPI conflicts then the connection, and applies on the third decision", async () => {
    const onDone = vi.fn();
    render(
      <ImportDialog content="doc" preview={threeConflicts} onCancel={vi.fn()} onDone={onDone} />,
    );
    expect(screen.getByText("+4")).toBeTruthy();
    expect(document.querySelectorAll("[data-row]")).toHaveLength(1);
    fireEvent.click(button("Resolve conflicts (3)"));

    expect(screen.getByText("Conflict 1 of 3")).toBeTruthy();
    expect(screen.getByText("100 €")).toBeTruthy();
    expect(screen.getByText("5")).toBeTruthy();
    fireEvent.click(button("Replace"));
    expect(screen.getByText("Conflict 2 of 3")).toBeTruthy();
    fireEvent.click(button("Keep local"));
    expect(screen.getByText("Conflict 3 of 3")).toBeTruthy();
    expect(
      screen.getByText(
        "This Connection already exists. Keep your version or replace it with the imported one?",
      ),
    ).toBeTruthy();
    expect(screen.getByText("Plausible")).toBeTruthy();
    expect(screen.getByText("a.example")).toBeTruthy();
    expect(screen.getByText("retired")).toBeTruthy();
    expect(screen.getByText("—")).toBeTruthy();
    expect(applyImport).not.toHaveBeenCalled();
    fireEvent.click(button("Replace"));
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(applyImport).toHaveBeenCalledWith("doc", {
      resolutions: { k1: "replace", k2: "keep", c1: "replace" },
    });
  });

  it("keeps all remaining with only the decisions made so far", async () => {
    render(
      <ImportDialog content="doc" preview={threeConflicts} onCancel={vi.fn()} onDone={vi.fn()} />,
    );
    fireEvent.click(button("Resolve conflicts (3)"));
    fireEvent.click(button("Replace"));
    fireEvent.click(button("Keep all remaining"));
    await waitFor(() =>
      expect(applyImport).toHaveBeenCalledWith("doc", { resolutions: { k1: "replace" } }),
    );
  });

  it("stays on its step with the error when applying fails", async () => {
    applyImport.mockRejectedValue(new Error("Disk full"));
    render(
      <ImportDialog
        content="doc"
        preview={preview({ newKPIs: 2 })}
        onCancel={vi.fn()}
        onDone={vi.fn()}
      />,
    );
    fireEvent.click(button("Import"));
    await waitFor(() =>
      expect(getToasts()[0]).toMatchObject({ title: "Import failed", description: "Disk full" }),
    );
    expect(button("Import")).toHaveProperty("disabled", false);
  });

  it("writes counts, targets and the result as a German reader reads them", async () => {
    applyImport.mockResolvedValue({
      importedKPIs: 2,
      importedConnections: 0,
      importedEntries: 12_345,
      importedProjects: 1,
      importedAlerts: 1_000,
      // Something left out: the result stays in the dialog to be read.
      leftOut: {
        records: [
          { kind: "project", id: "p", name: "Old", count: 1, reason: "field", field: "name" },
        ],
        notListed: 0,
      },
    });
    await setLanguage("de");
    try {
      render(
        <ImportDialog
          content="doc"
          preview={preview({
            newEntries: 12_345,
            kpiConflicts: [
              {
                id: "k1",
                local: kpi("k1", { target: 1234.5, unit: "EUR" }),
                // Every digit, so that two targets close together never read the same.
                incoming: kpi("k1", { target: 1234.5001, unit: "EUR" }),
              },
            ],
          })}
          onCancel={vi.fn()}
          onDone={vi.fn()}
        />,
      );
      expect(document.querySelector("[data-row=newEntries]")?.textContent).toBe("Einträge+12.345");
      fireEvent.click(button("Konflikte klären (1)"));
      expect(screen.getByText("1.234,5 EUR")).toBeTruthy();
      expect(screen.getByText("1.234,5001 EUR")).toBeTruthy();
      fireEvent.click(button("Ersetzen"));
      await screen.findByText("Import abgeschlossen");
      expect(screen.getByTestId("import-result").textContent).toContain(
        "2 KPIs, 0 Verbindungen, 12.345 Einträge, 1 Projekte und 1.000 Warnungen importiert.",
      );
    } finally {
      await setLanguage("en");
    }
  });

  it("says there is nothing new when only conflicts remain", () => {
    render(
      <ImportDialog
        content="doc"
        preview={preview({ kpiConflicts: threeConflicts.kpiConflicts })}
        onCancel={vi.fn()}
        onDone={vi.fn()}
      />,
    );
    expect(screen.getByText("Nothing new to add — only conflicts to resolve.")).toBeTruthy();
  });
});

describe("ImportDialog with records left out", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  const leftOut = {
    records: [
      { kind: "kpi", id: "bugs", name: "Open bugs", count: 1, reason: "field", field: "target" },
      { kind: "entries", id: "bugs", name: "Open bugs", count: 61, reason: "kpiLeftOut" },
    ],
    notListed: 0,
  } satisfies ImportPreview["leftOut"];
  const lines = [
    "KPI “Open bugs”: the target must be a number greater than 0",
    "61 values of KPI “Open bugs”: its KPI is left out",
  ];
  const shownLines = () =>
    [...document.querySelectorAll('[data-testid="import-left-out"] li')].map(
      (li) => li.textContent,
    );

  beforeEach(() => applyImport.mockReset());

  it("names them in the preview and again in the result, which waits for the user", async () => {
    const result = { importedKPIs: 1, importedEntries: 61, leftOut };
    applyImport.mockResolvedValue(result);
    const onDone = vi.fn();
    render(
      <ImportDialog
        content="doc"
        preview={preview({ newKPIs: 1, newEntries: 61, leftOut })}
        onCancel={vi.fn()}
        onDone={onDone}
      />,
    );
    expect(shownLines()).toEqual(lines);
    fireEvent.click(button("Import"));

    await screen.findByText("Import complete");
    expect(screen.getByTestId("import-result").textContent).toContain("Imported 1 KPIs");
    expect(shownLines()).toEqual(lines);
    expect(onDone).not.toHaveBeenCalled();
    const close = document.querySelector<HTMLElement>('[data-slot="dialog-footer"] button');
    expect(close?.textContent).toBe("Close");
    fireEvent.click(close as HTMLElement);
    expect(onDone).toHaveBeenCalledWith(result);
  });

  it("offers no import when nothing in the file can be added", () => {
    render(
      <ImportDialog
        content="doc"
        preview={preview({ leftOut })}
        onCancel={vi.fn()}
        onDone={vi.fn()}
      />,
    );
    expect(screen.getByText("Nothing in this file can be added.")).toBeTruthy();
    expect(shownLines()).toEqual(lines);
    expect(screen.queryByRole("button", { name: "Import" })).toBeNull();
  });

  it("closes at once after an import that left nothing out", async () => {
    const result = { importedKPIs: 2, leftOut: { records: [], notListed: 0 } };
    applyImport.mockResolvedValue(result);
    const onDone = vi.fn();
    render(
      <ImportDialog
        content="doc"
        preview={preview({ newKPIs: 2 })}
        onCancel={vi.fn()}
        onDone={onDone}
      />,
    );
    fireEvent.click(button("Import"));
    await waitFor(() => expect(onDone).toHaveBeenCalledWith(result));
  });
});

describe("ReconnectWizard", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  let host: FakeHost;
  beforeEach(() => {
    host = new FakeHost().install();
  });
  afterEach(() => host.uninstall());

  it("asks for each known connection in turn and finishes after the last", async () => {
    const onDone = vi.fn();
    render(
      <ReconnectWizard
        connections={[
          connection("a", "stripe"),
          connection("x", "retired"),
          connection("b", "polar"),
        ]}
        onDone={onDone}
      />,
    );
    expect(screen.getByText("Reconnect Conn a")).toBeTruthy();
    expect(screen.getByText("Connection 1 of 2 — re-enter credentials")).toBeTruthy();
    fireEvent.click(button("Cancel"));
    await screen.findByText("Reconnect Conn b");
    expect(screen.getByText("Connection 2 of 2 — re-enter credentials")).toBeTruthy();
    expect(onDone).not.toHaveBeenCalled();
    fireEvent.click(button("Cancel"));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
  });

  it("finishes at once when no connection needs a secret", async () => {
    const onDone = vi.fn();
    const { container } = render(
      <ReconnectWizard connections={[connection("x", "retired")]} onDone={onDone} />,
    );
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(container.textContent).toBe("");
  });
});
