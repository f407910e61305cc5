import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n, initI18n } from "../../i18n/i18n";
import { getToasts } from "../../shell/toast";
import { FakeHost } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { listConnectors } from "../connectors/catalogue";
import { ConnectorLibraryDialog } from "./connector-library-dialog";
import { groupConnectors } from "./library-search";
import { buildRequestMail } from "./request-mail";

beforeAll(() => initI18n("en"));

const t = i18n.t.bind(i18n) as unknown as Parameters<typeof groupConnectors>[0];
const columns = (q: string) =>
  groupConnectors(t, listConnectors(), q).map((g) => [g.category, g.connectors.map((c) => c.id)]);

describe("library search", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it.each<[string, [string, string[]][]]>([
    [
      "",
      [
        ["analytics", ["gsc", "ga4", "plausible"]],
        ["revenue", ["polar", "stripe"]],
        ["marketing", ["awin"]],
      ],
    ],
    ["bounce", [["analytics", ["plausible"]]]],
    ["balance", [["revenue", ["stripe"]]]],
    ["github", []],
  ])("%j lists %j", (q, expected) => {
    expect(columns(q)).toEqual(expected);
  });

  it("builds a mail with the encoded subject and body", () => {
    const link = buildRequestMail(t, {
      service: "Shop & Co",
      notes: "  ",
      version: "1.0.8",
      platform: "",
      locale: "en",
    });
    const [address, query] = link.split("?");
    expect(address).toMatch(/^mailto:.+@.+/);
    const params = new URLSearchParams(query);
    expect(params.get("subject")).toBe("Connector request: Shop & Co");
    expect(params.get("body")).toBe(
      "I'd like to request a Zelvanor connector:\n\nService: Shop & Co\n\nWhat would you track?:\n—\n\n—\nVersion: 1.0.8\nPlatform: unknown\nLocale: en",
    );
  });
});

describe("ConnectorLibraryDialog", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  let host: FakeHost;
  beforeEach(() => {
    host = new FakeHost().install();
  });
  afterEach(() => {
    cleanup();
    host.uninstall();
  });

  it("preselects the first matching metric only while searching, and hands both over", () => {
    const onSelect = vi.fn();
    render(<ConnectorLibraryDialog open onOpenChange={vi.fn()} onSelect={onSelect} />);
    const use = () => screen.getByRole("button", { name: "Use selected metric" });
    fireEvent.click(screen.getByRole("button", { name: "Plausible" }));
    expect(use()).toHaveProperty("disabled", true);
    fireEvent.change(screen.getByPlaceholderText("Search connectors and metrics…"), {
      target: { value: "pageviews" },
    });
    expect(screen.getByText("Metrics (2)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Plausible" }));
    expect(use()).toHaveProperty("disabled", false);
    fireEvent.click(use());
    expect(onSelect.mock.calls[0].map((x: { id: string }) => x.id)).toEqual([
      "plausible",
      "pageviews-month",
    ]);
    expect(screen.getByText("Coming soon")).toBeTruthy();
    const search = screen.getByPlaceholderText("Search connectors and metrics…");
    fireEvent.change(search, { target: { value: "  " } });
    expect(screen.queryByText("Coming soon")).toBeNull();
    expect(screen.getByRole("button", { name: "Plausible" })).toBeTruthy();
    fireEvent.change(search, { target: { value: "github" } });
    expect(screen.getByText("No connectors match your search.")).toBeTruthy();
  });

  it("opens the request mail through the system and reports a failure", async () => {
    host.on("plugin:app|version", () => "1.0.8");
    host.on("plugin:shell|open", () => {
      throw new Error("no mail program");
    });
    render(<ConnectorLibraryDialog open onOpenChange={vi.fn()} onSelect={vi.fn()} />);
    fireEvent.click(screen.getByRole("button", { name: "Request a connector" }));
    const send = screen.getByRole("button", { name: "Send request" });
    fireEvent.change(document.getElementById("connector-request-service") as HTMLElement, {
      target: { value: "   " },
    });
    expect(send).toHaveProperty("disabled", true);
    fireEvent.change(document.getElementById("connector-request-service") as HTMLElement, {
      target: { value: "Shopify" },
    });
    fireEvent.click(send);
    await waitFor(() =>
      expect(getToasts()[0]).toMatchObject({
        title: "Couldn't open your email app",
        description: "no mail program",
      }),
    );
    expect(String(host.callsOf("plugin:shell|open")[0].url)).toContain("Shopify");
    expect((document.getElementById("connector-request-service") as HTMLInputElement).value).toBe(
      "Shopify",
    );
  });
});
