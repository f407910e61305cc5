import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { initI18n } from "../../i18n/i18n";
import { getToasts } from "../../shell/toast";
import type { Connection, KpiDefinition } from "../../store/types";
import { FakeHost } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { kpi } from "../../testing/workspace-fixtures";
import { getConnector } from "../connectors/catalogue";
import { ConnectionsCard } from "./connections-card";

beforeAll(() => initI18n("en"));

const PATH = "zelvanor/connections.json";
const KPIS = "zelvanor/kpi-definitions.json";
let host: FakeHost;

const connection = (id: string, fields: Partial<Connection> = {}): Connection => ({
  id,
  name: `Shop ${id}`,
  connectorId: "stripe",
  createdAt: "2026-01-01T00:00:00.000Z",
  parameters: {},
  credentialRef: `connection.${id}`,
  ...fields,
});
const uses = (id: string, connectionId: string): KpiDefinition =>
  kpi(id, { source: "connector", connectorMetricId: "stripe.available-balance", connectionId });

function seed(connections: Connection[], kpis: KpiDefinition[] = []) {
  host.writeJson(PATH, connections);
  host.writeJson(KPIS, kpis);
  for (const c of connections) {
    host.keychain.set(
      c.credentialRef,
      JSON.stringify({ type: "bearer-token", token: "rk_live_12345678" }),
    );
  }
}

const row = (id: string) => document.querySelector(`[data-connection="${id}"]`) as HTMLElement;
const toastTitles = () => getToasts().map((t) => t.title);

beforeEach(() => {
  host = new FakeHost().install();
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe("ConnectionsCard", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("lists known connectors only; a card of unknown ones shows no rows and no empty text", async () => {
    seed([connection("a", { connectorId: "retired" })]);
    render(<ConnectionsCard />);
    await waitFor(() => expect(host.callsOf("plugin:fs|read_text_file").length).toBeGreaterThan(0));
    await waitFor(() => expect(screen.queryByText(/No connections yet/)).toBeNull());
    expect(row("a")).toBeNull();
  });

  it("records a successful test, then a failed one next to the older success", async () => {
    seed([connection("a")]);
    let status = 200;
    host.on("run_http_request", () => ({
      status,
      body: status === 200 ? '{"available":[{"amount":500}]}' : "bad key",
      truncated: false,
      effectiveUrl: "https://api.stripe.com/v1/balance",
      effectiveMethod: "GET",
    }));
    render(<ConnectionsCard />);
    await waitFor(() => expect(row("a")).not.toBeNull());
    expect(within(row("a")).getByText(/^Stripe ·/)).toBeTruthy();

    fireEvent.click(within(row("a")).getByRole("button", { name: "Test" }));
    await waitFor(() => expect(row("a").querySelector("[data-slot=last-verified]")).not.toBeNull());
    expect((host.readJson(PATH) as Connection[])[0].lastValidatedAt).toBeDefined();
    expect(row("a").querySelector("[data-attention]")?.getAttribute("data-attention")).toBe(
      "false",
    );

    status = 401;
    fireEvent.click(within(row("a")).getByRole("button", { name: "Test" }));
    await waitFor(() =>
      expect(row("a").querySelector("[data-slot=validation-error]")).not.toBeNull(),
    );
    const stored = (host.readJson(PATH) as Connection[])[0];
    expect(stored.lastValidationError).toMatch(/^Unauthorized \(401\)/);
    expect(stored.lastValidatedAt).toBeDefined();
    expect(row("a").querySelector("[data-slot=last-verified]")).not.toBeNull();
    expect(row("a").querySelector("[data-attention]")?.getAttribute("data-attention")).toBe("true");
    expect(host.has("zelvanor/fetch-log.json")).toBe(false);
  });
});

describe("ConnectionsCard focus", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  const stripe = getConnector("stripe")!;
  const closeBy = {
    cancel: () => fireEvent.click(screen.getByRole("button", { name: "Cancel" })),
    escape: () => fireEvent.keyDown(document.activeElement!, { key: "Escape" }),
    "the close button": () => fireEvent.click(screen.getByRole("button", { name: "Close" })),
  };
  const wizard = () => screen.queryByTestId("connection-wizard");

  it.each(Object.keys(closeBy) as (keyof typeof closeBy)[])(
    "opens a new connection's wizard on its token field and returns to the add button after %s",
    async (how) => {
      seed([]);
      render(<ConnectionsCard />);
      const add = await screen.findByRole("button", { name: /Add a connection/ });
      add.focus();
      fireEvent.click(add);
      await screen.findByText("Connector Library");
      fireEvent.click(screen.getByRole("button", { name: /^Stripe/ }));
      fireEvent.click(document.querySelector(`[data-metric="${stripe.metrics[0].id}"]`)!);
      fireEvent.click(screen.getByRole("button", { name: "Use selected metric" }));
      await waitFor(() => expect(wizard()).not.toBeNull());
      await waitFor(() =>
        expect(document.activeElement).toBe(document.getElementById("connection-secret")),
      );
      closeBy[how]();
      await waitFor(() => expect(wizard()).toBeNull());
      await waitFor(() => expect(document.activeElement).toBe(add));
    },
  );

  it("returns to a row's edit button after its wizard closes", async () => {
    seed([connection("a")]);
    render(<ConnectionsCard />);
    await waitFor(() => expect(row("a")).not.toBeNull());
    const edit = within(row("a")).getByRole("button", { name: "Edit" });
    edit.focus();
    fireEvent.click(edit);
    await waitFor(() =>
      expect(document.activeElement).toBe(document.getElementById("connection-secret")),
    );
    closeBy.cancel();
    await waitFor(() => expect(wizard()).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(edit));
  });
});

describe("DeleteConnectionDialog", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  async function openDelete(id: string) {
    render(<ConnectionsCard />);
    await waitFor(() => expect(row(id)).not.toBeNull());
    fireEvent.click(within(row(id)).getByRole("button", { name: "Delete" }));
    return screen.findByTestId("delete-connection");
  }

  it("deletes an unused connection and its secret without a broken-KPI warning", async () => {
    seed([connection("a"), connection("b")], [uses("k1", "b")]);
    const dialog = await openDelete("a");
    await within(dialog).findByText("No KPIs currently use this connection.");
    const before = getToasts().length;
    fireEvent.click(within(dialog).getByRole("button", { name: "Delete connection" }));
    await waitFor(() => expect(row("a")).toBeNull());
    expect((host.readJson(PATH) as Connection[]).map((c) => c.id)).toEqual(["b"]);
    expect(host.keychain.has("connection.a")).toBe(false);
    expect(getToasts().length).toBe(before);
  });

  it("cascades to the dependent KPIs counted again at deletion time", async () => {
    seed([connection("a")], [uses("k1", "a"), kpi("other")]);
    const dialog = await openDelete("a");
    await within(dialog).findByText("1 KPI uses this connection");
    host.writeJson(KPIS, [uses("k1", "a"), kpi("other"), uses("k2", "a")]);
    fireEvent.click(
      within(dialog).getByRole("button", { name: "Delete the connection AND the 1 KPI" }),
    );
    await waitFor(() => expect(toastTitles()[0]).toBe("Connection and dependent KPIs deleted"));
    expect((host.readJson(KPIS) as KpiDefinition[]).map((k) => k.id)).toEqual(["other"]);
    expect(host.readJson(PATH)).toEqual([]);
  });

  it("orphans three KPIs with the plural texts and warns that they break", async () => {
    seed([connection("a")], [uses("k1", "a"), uses("k2", "a"), uses("k3", "a")]);
    const dialog = await openDelete("a");
    await within(dialog).findByText("3 KPIs use this connection");
    fireEvent.click(
      within(dialog).getByRole("button", {
        name: "Delete only the connection (3 KPIs will break)",
      }),
    );
    await waitFor(() =>
      expect(toastTitles()[0]).toBe("Connection deleted — dependent KPIs are now broken"),
    );
    expect((host.readJson(KPIS) as KpiDefinition[]).map((k) => k.connectionId)).toEqual([
      "a",
      "a",
      "a",
    ]);
  });

  it("stays open with the failure when a KPI cannot be deleted", async () => {
    seed([connection("a")], [uses("k1", "a")]);
    const dialog = await openDelete("a");
    await within(dialog).findByText("1 KPI uses this connection");
    host.fail("write_text_file", /kpi-definitions/);
    fireEvent.click(within(dialog).getByRole("button", { name: /AND the 1 KPI/ }));
    await waitFor(() => expect(toastTitles()[0]).toBe("Couldn't delete"));
    expect(screen.getByTestId("delete-connection")).toBeTruthy();
    expect((host.readJson(PATH) as Connection[]).map((c) => c.id)).toEqual(["a"]);
  });
});
