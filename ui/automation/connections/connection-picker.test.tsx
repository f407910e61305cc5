import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n } from "../../i18n/i18n";
import type { Connection } from "../../store/types";
import { FakeHost } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { getConnector } from "../connectors/catalogue";
import type { ConnectorDefinition } from "../connectors/types";
import { ConnectionPickerDialog } from "./connection-picker";

beforeAll(() => initI18n("en"));

const DAY = 24 * 60 * 60 * 1000;
const connection = (id: string, connectorId: string, fields: Partial<Connection> = {}) => ({
  id,
  name: `Conn ${id}`,
  connectorId,
  createdAt: "2026-01-01T00:00:00.000Z",
  parameters: { publisherId: "123", region: "DE" },
  credentialRef: `connection.${id}`,
  ...fields,
});

describe("ConnectionPickerDialog", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  let host: FakeHost;
  beforeEach(() => {
    host = new FakeHost().install();
  });
  afterEach(() => {
    cleanup();
    host.uninstall();
  });

  it("offers the connector's connections in creation order with their state", async () => {
    host.writeJson("zelvanor/connections.json", [
      connection("old", "awin", { lastValidatedAt: new Date(Date.now() - 61 * DAY).toISOString() }),
      connection("other", "stripe"),
      connection("fresh", "awin", {
        lastValidatedAt: new Date(Date.now() - 30 * 3600e3).toISOString(),
      }),
      connection("never", "awin"),
    ]);
    const onPick = vi.fn();
    const onCreateNew = vi.fn();
    render(
      <ConnectionPickerDialog
        open
        onOpenChange={vi.fn()}
        connector={getConnector("awin") as ConnectorDefinition}
        onPick={onPick}
        onCreateNew={onCreateNew}
      />,
    );
    expect(screen.getByText("Pick a Awin connection")).toBeTruthy();
    await screen.findByText("Conn old");
    const rows = [...document.querySelectorAll<HTMLElement>("[data-connection]")];
    expect(rows.map((r) => r.dataset.connection)).toEqual(["old", "fresh", "never"]);
    const marks = rows.map((r) =>
      r.querySelector("[data-attention]")?.getAttribute("data-attention"),
    );
    expect(marks).toEqual(["true", "false", "false"]);
    expect(rows[1].textContent).toContain("123 · DE");
    expect(rows[1].textContent).toContain("Verified 1 day ago");
    expect(rows[2].textContent).not.toContain("Verified");
    fireEvent.click(rows[1]);
    expect(onPick).toHaveBeenCalledWith(expect.objectContaining({ id: "fresh" }));
    fireEvent.click(screen.getByRole("button", { name: "Create a new connection" }));
    expect(onCreateNew).toHaveBeenCalled();
  });

  it("says there are none yet when the list cannot be read", async () => {
    host.writeFile("zelvanor/connections.json", "{ not json");
    render(
      <ConnectionPickerDialog
        open
        onOpenChange={vi.fn()}
        connector={getConnector("stripe") as ConnectorDefinition}
        onPick={vi.fn()}
        onCreateNew={vi.fn()}
      />,
    );
    expect(
      await screen.findByText("You don't have any connections for this connector yet."),
    ).toBeTruthy();
  });
});
