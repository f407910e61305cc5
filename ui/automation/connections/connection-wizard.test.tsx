import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n } from "../../i18n/i18n";
import { getToasts } from "../../shell/toast";
import type { Connection } from "../../store/types";
import { FakeHost } from "../../testing/fake-host";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { getConnector } from "../connectors/catalogue";
import type { ConnectorDefinition } from "../connectors/types";
import { ConnectionWizard } from "./connection-wizard";

beforeAll(() => initI18n("en"));

const PATH = "zelvanor/connections.json";
const TOKEN = "polar_oat_0123456789";
const ORG = "0f8fad5b-d9cb-469f-a165-70867728950e";
let host: FakeHost;

function answerHttp(
  status = 200,
  body: unknown = { periods: [{ monthly_recurring_revenue: 4200 }] },
) {
  host.on("run_http_request", (args) => {
    const req = args.req as { url: string; method: string };
    return {
      status,
      body: JSON.stringify(body),
      truncated: false,
      effectiveUrl: req.url,
      effectiveMethod: req.method,
    };
  });
}

function open(
  connector: ConnectorDefinition,
  props: Partial<Parameters<typeof ConnectionWizard>[0]> = {},
) {
  const onComplete = vi.fn();
  const onOpenChange = vi.fn();
  render(
    <ConnectionWizard
      open
      connector={connector}
      onComplete={onComplete}
      onOpenChange={onOpenChange}
      {...props}
    />,
  );
  return { onComplete, onOpenChange };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const field = (id: string) => document.getElementById(id) as HTMLInputElement;
const type = (id: string, value: string) => fireEvent.change(field(id), { target: { value } });

async function runTest() {
  fireEvent.click(button("Run test"));
  await waitFor(() => expect(button("Run test")).toBeTruthy());
  await waitFor(() =>
    expect(document.querySelector("[data-slot=fetch-result-panel]")).not.toBeNull(),
  );
}

const polar = getConnector("polar") as ConnectorDefinition;

/** Enters a valid token and organisation and runs the test. */
async function testPolar() {
  type("connection-secret", TOKEN);
  fireEvent.click(button("Next"));
  type("connection-param-organizationId", ORG);
  fireEvent.click(button("Next"));
  await runTest();
}

beforeEach(() => {
  host = new FakeHost().install();
  answerHttp();
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe("ConnectionWizard, new token connection", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("masks the token, checks it after blur, tests, then saves once with the time stamp", async () => {
    const { onComplete, onOpenChange } = open(polar);
    expect(field("connection-secret").type).toBe("password");
    fireEvent.click(button("Show"));
    expect(field("connection-secret").type).toBe("text");

    type("connection-secret", " short ");
    expect(screen.queryByText("That token looks too short")).toBeNull();
    fireEvent.blur(field("connection-secret"));
    expect(screen.getByText("That token looks too short")).toBeTruthy();
    expect(button("Next")).toHaveProperty("disabled", true);
    type("connection-secret", `  ${TOKEN} `);
    fireEvent.click(button("Next"));

    type("connection-param-organizationId", "   ");
    expect(screen.getByText("Required")).toBeTruthy();
    type("connection-param-organizationId", ` ${ORG} `);
    fireEvent.click(button("Next"));

    expect(field("connection-name").value).toBe("Polar");
    expect(button("Save connection")).toHaveProperty("disabled", true);
    await runTest();
    const { req } = host.callsOf("run_http_request")[0] as {
      req: { url: string; headers: Record<string, string> };
    };
    expect(req.headers.Authorization).toBe(`Bearer ${TOKEN}`);
    expect(req.url).toContain(`organization_id=${ORG}&`);
    expect(button("Save connection")).toHaveProperty("disabled", false);

    fireEvent.click(button("Save connection"));
    await waitFor(() => expect(onComplete).toHaveBeenCalledTimes(1));
    const saved = host.readJson(PATH) as Connection[];
    expect(saved).toHaveLength(1);
    expect(saved[0]).toMatchObject({
      name: "Polar",
      connectorId: "polar",
      parameters: { organizationId: ORG },
    });
    expect(saved[0].lastValidatedAt).toMatch(/Z$/);
    expect(onComplete.mock.calls[0][0]).toEqual(saved[0]);
    const listWrites = host
      .callsOf("plugin:fs|replace_text_file_if")
      .filter((a) => String(a.path).endsWith("connections.json"));
    expect(listWrites).toHaveLength(1);
    expect(JSON.parse(host.keychain.get(saved[0].credentialRef) as string)).toEqual({
      type: "bearer-token",
      token: TOKEN,
    });
    expect(host.readFile(PATH)).not.toContain(TOKEN);
    expect(JSON.stringify(getToasts())).not.toContain(TOKEN);
    expect(onOpenChange).toHaveBeenLastCalledWith(false);
    expect(onComplete.mock.invocationCallOrder[0]).toBeLessThan(
      onOpenChange.mock.invocationCallOrder.at(-1) as number,
    );
  });

  it("needs a new test after a parameter changes, but not after a rename", async () => {
    open(polar);
    await testPolar();
    type("connection-name", "Shop");
    expect(button("Save connection")).toHaveProperty("disabled", false);
    fireEvent.click(button("Back"));
    type("connection-param-organizationId", ORG.toUpperCase());
    fireEvent.click(button("Next"));
    expect(document.querySelector("[data-slot=fetch-result-panel]")).toBeNull();
    expect(button("Save connection")).toHaveProperty("disabled", true);
  });

  it("drops a test that ends after the secret changed, and saves only a tested one", async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const answer = { periods: [{ monthly_recurring_revenue: 4200 }] };
    host.on("run_http_request", async (args) => {
      const req = args.req as { url: string; method: string };
      if (host.callsOf("run_http_request").length === 1) await held;
      return { status: 200, body: JSON.stringify(answer), truncated: false, effectiveUrl: req.url };
    });
    const { onComplete } = open(polar);
    type("connection-secret", TOKEN);
    fireEvent.click(button("Next"));
    type("connection-param-organizationId", ORG);
    fireEvent.click(button("Next"));
    fireEvent.click(button("Run test"));
    await waitFor(() => expect(host.callsOf("run_http_request")).toHaveLength(1));

    // Back waits for the test; an edit drops it.
    fireEvent.click(button("Back"));
    fireEvent.click(button("Back"));
    type("connection-secret", "polar_oat_second_token");
    fireEvent.click(button("Next"));
    fireEvent.click(button("Next"));
    release();
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(document.querySelector("[data-slot=fetch-result-panel]")).toBeNull();
    expect(button("Save connection")).toHaveProperty("disabled", true);

    await runTest();
    fireEvent.click(button("Save connection"));
    await waitFor(() => expect(onComplete).toHaveBeenCalledTimes(1));
    const saved = (host.readJson(PATH) as Connection[])[0];
    expect(JSON.parse(host.keychain.get(saved.credentialRef) as string).token).toBe(
      "polar_oat_second_token",
    );
    const [, second] = host.callsOf("run_http_request") as {
      req: { headers: Record<string, string> };
    }[];
    expect(second.req.headers.Authorization).toBe("Bearer polar_oat_second_token");
  });

  it("keeps save disabled after a failed test and shows the raw status text", async () => {
    answerHttp(401, { error: "x".repeat(900) });
    open(polar);
    await testPolar();
    const text = document.querySelector("[data-slot=fetch-result-panel]")?.textContent ?? "";
    expect(text).toContain('HTTP 401: {"error":"xxx');
    expect(text).not.toContain("x".repeat(400));
    expect(button("Save connection")).toHaveProperty("disabled", true);
  });
});

describe("ConnectionWizard, Google key", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("takes the suggested name from the pasted key and stores the key as pasted", async () => {
    const gsc = getConnector("gsc") as ConnectorDefinition;
    const key = `\n${JSON.stringify({
      type: "service_account",
      client_email: "bot@proj.iam.gserviceaccount.com",
      private_key: "-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----\n",
    })}\n`;
    host.on("mint_google_access_token", () => "ya29.t");
    answerHttp(200, { rows: [{ clicks: 7 }] });
    const { onComplete } = open(gsc);
    type("connection-secret", '{"type":"user"}');
    fireEvent.blur(field("connection-secret"));
    expect(screen.getByText("Expected type 'service_account' in the JSON")).toBeTruthy();
    type("connection-secret", key);
    fireEvent.click(button("Next"));
    type("connection-param-site", "sc-domain:example.com");
    fireEvent.click(button("Next"));
    expect(field("connection-name").value).toBe("bot@proj.iam.gserviceaccount.com");
    await runTest();
    fireEvent.click(button("Save connection"));
    await waitFor(() => expect(onComplete).toHaveBeenCalled());
    const saved = (host.readJson(PATH) as Connection[])[0];
    expect(JSON.parse(host.keychain.get(saved.credentialRef) as string)).toEqual({
      type: "google-service-account",
      keyJson: key,
    });
  });
});

describe("ConnectionWizard, editing", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  const existing: Connection = {
    id: "c1",
    name: "Old name",
    connectorId: "polar",
    createdAt: "2026-01-01T00:00:00.000Z",
    parameters: { organizationId: ORG },
    credentialRef: "connection.c1",
    lastValidationError: "Unauthorized",
  };
  const seed = (credential: unknown) => {
    host.writeJson(PATH, [existing]);
    host.keychain.set("connection.c1", JSON.stringify(credential));
  };

  it("with a blank secret tests with the stored token and leaves it untouched", async () => {
    seed({ type: "bearer-token", token: TOKEN });
    const { onComplete } = open(polar, { existingConnection: existing });
    expect(screen.getByText("(leave blank to keep the existing token)")).toBeTruthy();
    fireEvent.click(button("Next"));
    fireEvent.click(button("Next"));
    expect(field("connection-name").value).toBe("Old name");
    await runTest();
    expect(
      (host.callsOf("run_http_request")[0] as { req: { headers: Record<string, string> } }).req
        .headers.Authorization,
    ).toBe(`Bearer ${TOKEN}`);
    type("connection-name", "New name");
    fireEvent.click(button("Save connection"));
    await waitFor(() => expect(onComplete).toHaveBeenCalled());
    expect(host.callsOf("keychain_set")).toEqual([]);
    const saved = (host.readJson(PATH) as Connection[])[0];
    expect(saved.name).toBe("New name");
    expect(saved.lastValidatedAt).toBeDefined();
    expect(saved).not.toHaveProperty("lastValidationError");
  });

  it("refuses a stored credential of another type, as the engine does", async () => {
    seed({ type: "header-api-key", token: TOKEN });
    open(polar, { existingConnection: existing });
    fireEvent.click(button("Next"));
    fireEvent.click(button("Next"));
    await runTest();
    expect(screen.getByText("No credentials stored")).toBeTruthy();
    expect(host.callsOf("run_http_request")).toEqual([]);
  });

  it("in reconnect mode asks for the secret without the keep-blank hint", () => {
    seed({ type: "bearer-token", token: TOKEN });
    open(polar, { existingConnection: existing, requireCredentials: true, headerNote: "1 of 2" });
    expect(screen.getByText("Reconnect Old name")).toBeTruthy();
    expect(screen.getByText("1 of 2")).toBeTruthy();
    expect(screen.queryByText("(leave blank to keep the existing token)")).toBeNull();
    fireEvent.blur(field("connection-secret"));
    expect(button("Next")).toHaveProperty("disabled", true);
    expect(document.querySelector("[data-slot=auth-error]")).toBeNull();
  });
});
