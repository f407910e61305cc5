import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import type { Connection } from "../../store/types";

const load = async () => ({
  panel: await import("./connector-source-panel"),
  catalogue: await import("../../automation/connectors/catalogue"),
  i18n: await import("../../i18n/i18n"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

const connection: Connection = {
  id: "c1",
  name: "Shop",
  connectorId: "x",
  createdAt: "2026-01-01T00:00:00.000Z",
  parameters: { a: "one", b: "two", c: "three" },
  credentialRef: "connection.c1",
};

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson("zelvanor/connections.json", [connection]);
  await page.i18n.initI18n("en");
});

afterEach(cleanup);

function show(connectorMetricId: string, connectionId: string) {
  const noop = () => {};
  const props = { connectorMetricId, connectionId, onChangeMetric: noop, onChangeConnection: noop };
  const view = render(<page.panel.ConnectorSourcePanel {...props} />);
  return (next: string) =>
    view.rerender(<page.panel.ConnectorSourcePanel {...props} connectionId={next} />);
}

describe("ConnectorSourcePanel", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  const metricId = () => {
    const connector = page.catalogue.listConnectors()[0];
    return page.catalogue.makeConnectorMetricId(connector.id, connector.metrics[0].id);
  };

  it.each([[""], ["nope.metric"], ["no-dot"]])(
    "offers the library when %j names no metric",
    (id) => {
      show(id, "c1");
      expect(screen.getByText(/No metric selected yet/)).toBeTruthy();
      expect(screen.getByRole("button", { name: "Choose from Connector Library →" })).toBeTruthy();
      expect(screen.queryByText("Shop")).toBeNull();
    },
  );

  it("shows the connection's parameters, and a missing connection in amber", async () => {
    const switchTo = show(metricId(), "c1");
    await screen.findByText("Shop");
    expect(screen.getByText("one · two · three")).toBeTruthy();
    expect(screen.getAllByRole("button", { name: "Change" })).toHaveLength(2);

    switchTo("deleted-connection");
    await waitFor(() => expect(screen.queryByText("Shop")).toBeNull());
    expect(screen.getByText("No connection selected yet.").className).toContain("text-amber");
    expect(screen.getByRole("button", { name: "Create a new connection" })).toBeTruthy();
  });
});
