import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import type { Connection } from "../../store/types";
import { FakeHost } from "../../testing/fake-host";
import { getConnector, getConnectorMetric } from "./catalogue";
import { fetchConnectorMetric } from "./engine";
import { applyTransform, extractMetricValue } from "./extract-value";
import { describeHttpError } from "./http-errors";
import { renderRequestTemplate } from "./render-request";
import { serviceAccountEmail, validateServiceAccountKey } from "./service-account-key";
import type { MetricDefinition, RequestTemplate } from "./types";

beforeAll(() => initI18n("en"));

const NOW = new Date(2026, 4, 15, 10, 0, 0);
const metricOf = (connector: string, id: string) =>
  getConnectorMetric(connector, id) as MetricDefinition;

describe("renderRequestTemplate", () => {
  it.each([
    ["sc-domain:example.com", "sc-domain%3Aexample.com"],
    ["https://example.com/", "https%3A%2F%2Fexample.com%2F"],
    ["  https://example.com/blog/ ", "https%3A%2F%2Fexample.com%2Fblog%2F"],
  ])("sends the Search Console site %j as one path segment", (site, segment) => {
    const { url, body } = renderRequestTemplate(metricOf("gsc", "monthly-clicks"), { site }, NOW);
    expect(url).toBe(
      `https://www.googleapis.com/webmasters/v3/sites/${segment}/searchAnalytics/query`,
    );
    expect(JSON.parse(body as string)).toEqual({
      startDate: "2026-05-01",
      endDate: "2026-05-31",
      dimensions: [],
      rowLimit: 1,
    });
  });

  it("keeps the comma of Plausible's date range unencoded and encodes the parameter", () => {
    const { url, body } = renderRequestTemplate(
      metricOf("plausible", "visitors-year"),
      { siteId: "a&b.example" },
      NOW,
    );
    expect(url).toBe(
      "https://plausible.io/api/v1/stats/aggregate?site_id=a%26b.example" +
        "&period=custom&date=2026-01-01,2026-05-15&metrics=visitors",
    );
    expect(body).toBeUndefined();
  });

  it("escapes a parameter inside a JSON body and leaves unknown placeholders", () => {
    const metric: MetricDefinition = {
      ...metricOf("ga4", "monthly-sessions"),
      template: {
        method: "POST",
        url: "https://x.example/{{ id }}/{{other}}",
        body: '{"filter":"{{id}}","d":"{{today}}"}',
        jsonPath: "",
      },
    };
    const { url, body } = renderRequestTemplate(metric, { id: 'a"b\\c}' }, NOW);
    expect(url).toBe("https://x.example/a%22b%5Cc%7D/{{other}}");
    expect(JSON.parse(body as string)).toEqual({ filter: 'a"b\\c}', d: "2026-05-15" });
  });
});

describe("extractMetricValue", () => {
  const at = (jsonPath: string, extra: Partial<RequestTemplate> = {}): RequestTemplate => ({
    method: "GET",
    url: "",
    jsonPath,
    ...extra,
  });
  const awin = (field = "pendingComm") => at("", { aggregate: "sum", aggregateField: field });
  const ga4 = metricOf("ga4", "monthly-sessions").template;
  const ga4Duration = metricOf("ga4", "avg-session-duration").template;
  const ctr = metricOf("gsc", "monthly-ctr").template;
  const stripe = metricOf("stripe", "available-balance").template;
  const plausible = metricOf("plausible", "visitors-month").template;
  const polarYear = metricOf("polar", "revenue-year").template;

  it.each<[string, unknown, RequestTemplate, { ok: boolean; value?: number; error?: string }]>([
    [
      "GA4 string",
      { rows: [{ metricValues: [{ value: "1234" }] }] },
      ga4,
      { ok: true, value: 1234 },
    ],
    [
      "GA4 seconds",
      { rows: [{ metricValues: [{ value: "90" }] }] },
      ga4Duration,
      { ok: true, value: 1.5 },
    ],
    ["GA4 without rows", { rowCount: 0 }, ga4, { ok: true, value: 0 }],
    ["ctr", { rows: [{ ctr: 0.034 }] }, ctr, { ok: true, value: 3.4000000000000004 }],
    ["gsc without rows", {}, ctr, { ok: true, value: 0 }],
    ["Stripe cents", { available: [{ amount: 1999 }] }, stripe, { ok: true, value: 19.99 }],
    ["Awin empty", [], awin(), { ok: true, value: 0 }],
    [
      "Awin error object",
      { error: "bad token" },
      awin(),
      { ok: false, error: 'Expected an array at JSONPath "(root)" to aggregate, got object' },
    ],
    [
      "Awin null skipped",
      [{ pendingComm: null }, { pendingComm: 2 }, null],
      awin(),
      { ok: true, value: 2 },
    ],
    [
      "Awin string summed",
      [{ pendingComm: "12.5" }, { pendingComm: 1 }],
      awin(),
      { ok: true, value: 13.5 },
    ],
    [
      "Awin non-numeric",
      [{ pendingComm: "abc" }],
      awin(),
      { ok: false, error: 'Non-numeric "pendingComm" while summing array: "abc"' },
    ],
    ["Polar empty periods", { periods: [] }, polarYear, { ok: true, value: 0 }],
    [
      "Polar year",
      { periods: [{ revenue: 100 }, { revenue: 250 }] },
      polarYear,
      { ok: true, value: 3.5 },
    ],
    [
      "Plausible metric missing",
      { results: { pageviews: { value: 3 } } },
      plausible,
      { ok: false, error: 'JSONPath "results.visitors.value" returned nothing' },
    ],
    ["true", { v: true }, at("v"), { ok: true, value: 1 }],
    ["empty string", { v: "" }, at("v"), { ok: true, value: 0 }],
    ["hex string", { v: " 0x10 " }, at("v"), { ok: true, value: 16 }],
    [
      "Infinity",
      { v: "Infinity" },
      at("v"),
      { ok: false, error: 'Non-numeric value at JSONPath: "Infinity"' },
    ],
    [
      "object",
      { v: { a: 1 } },
      at("v"),
      { ok: false, error: 'Non-numeric value at JSONPath: {"a":1}' },
    ],
    [
      "200 with an error and no data",
      { error: { message: "quota" } },
      stripe,
      { ok: false, error: 'Response holds an error: {"message":"quota"}' },
    ],
  ])("%s", (_, answer, template, expected) => {
    expect(extractMetricValue(answer, template)).toEqual(expected);
  });

  it("cuts a long offending value to 100 characters", () => {
    const long = "x".repeat(300);
    const result = extractMetricValue({ v: long }, at("v"));
    expect(result).toEqual({
      ok: false,
      error: `Non-numeric value at JSONPath: "${"x".repeat(99)}`,
    });
  });

  it.each([
    ["percentage", 3000],
    ["seconds-to-minutes", 0.5],
    ["cents-to-currency", 0.3],
    ["none", 30],
    [undefined, 30],
    ["bogus", 30],
  ])("applies %s", (transform, expected) => {
    expect(applyTransform(30, transform)).toBe(expected);
  });
});

describe("describeHttpError", () => {
  afterEach(() => setLanguage("en"));
  it.each([
    [401, "nope", "Unauthorized (401). The access token was rejected. Detail: nope"],
    [
      403,
      "API has not been used in project",
      "API not enabled in the Google Cloud project (403). Enable it and retry. Detail: API has not been used in project",
    ],
    [
      403,
      "Disabled",
      "Access denied (403). Make sure the Service Account email is granted access to the property. Detail: Disabled",
    ],
    [400, "bad", "Bad request (400). Check parameters (site URL / property ID). Detail: bad"],
    [429, "slow down", "Rate limit hit (429). Wait a minute and retry."],
    [503, "<html>", "Server error (503). Try again later. Detail: <html>"],
    [302, "moved", "HTTP 302: moved"],
  ])("%i %j", (status, body, expected) => {
    expect(describeHttpError(status, body)).toBe(expected);
  });

  it("cuts the detail at 200 characters", () => {
    expect(describeHttpError(404, "y".repeat(500))).toBe(`HTTP 404: ${"y".repeat(200)}`);
  });
});

describe("validateServiceAccountKey", () => {
  const key = (fields: Record<string, unknown>) =>
    JSON.stringify({
      type: "service_account",
      client_email: "bot@proj.iam.gserviceaccount.com",
      private_key: "-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----\n",
      ...fields,
    });
  it.each([
    ["  \n", "empty"],
    ["{", "invalid-json"],
    ["null", "not-object"],
    ["42", "not-object"],
    ["[]", "wrong-type"],
    [key({ type: "user" }), "wrong-type"],
    [key({ client_email: undefined }), "missing-client-email"],
    [key({ client_email: "" }), "missing-client-email"],
    [key({ client_email: "bot@gmail.com" }), "invalid-client-email-format"],
    [key({ private_key: 5 }), "missing-private-key"],
    [key({ private_key: "abc" }), "invalid-private-key-format"],
    [`\n\n${key({})}\n`, undefined],
  ])("%j gives %s", (text, code) => {
    expect(validateServiceAccountKey(text)).toBe(code);
  });

  it.each([
    ["not json", undefined],
    ["null", undefined],
    ['{"type":"service_account"}', undefined],
    [' {"client_email":"a@b"} ', "a@b"],
  ])("serviceAccountEmail(%j) is %s", (text, email) => {
    expect(serviceAccountEmail(text)).toBe(email);
  });
});

describe("fetchConnectorMetric", () => {
  let host: FakeHost;
  const TOKEN = "sk_test_secret_1";
  const connection = (fields: Partial<Connection> = {}): Connection => ({
    id: "c1",
    name: "Shop",
    connectorId: "stripe",
    createdAt: "2026-01-01T00:00:00.000Z",
    parameters: {},
    credentialRef: "connection.c1",
    ...fields,
  });
  const seed = (c: Connection, credential: unknown = { type: "bearer-token", token: TOKEN }) => {
    host.writeJson("zelvanor/connections.json", [c]);
    if (credential !== null) host.keychain.set(c.credentialRef, JSON.stringify(credential));
  };
  const answer = (status: number, body: unknown) =>
    host.on("run_http_request", (args) => {
      const req = args.req as { url: string; method: string };
      return {
        status,
        body: typeof body === "string" ? body : JSON.stringify(body),
        truncated: false,
        effectiveUrl: req.url,
        effectiveMethod: req.method,
      };
    });
  const fetch = (connectorMetricId: string, connectionId = "c1") =>
    fetchConnectorMetric({ connectorMetricId, connectionId });

  beforeEach(() => {
    host = new FakeHost().install();
  });
  afterEach(() => host.uninstall());

  it("fetches a bearer-token metric with the token, Accept and no body", async () => {
    seed(connection());
    answer(200, { available: [{ amount: 1999, currency: "eur" }], pending: [] });
    const result = await fetch("stripe.available-balance");
    expect(result).toMatchObject({
      ok: true,
      value: 19.99,
      httpStatus: 200,
      effectiveUrl: "https://api.stripe.com/v1/balance",
      effectiveMethod: "GET",
    });
    expect(JSON.parse(result.bodySnippet as string).available[0].amount).toBe(1999);
    expect(host.callsOf("run_http_request")).toEqual([
      {
        req: {
          url: "https://api.stripe.com/v1/balance",
          method: "GET",
          headers: { Authorization: `Bearer ${TOKEN}`, Accept: "application/json" },
        },
      },
    ]);
  });

  it("mints a Google token and posts JSON for a service-account connector", async () => {
    seed(connection({ connectorId: "gsc", parameters: { site: "sc-domain:example.com" } }), {
      type: "google-service-account",
      keyJson: "{key}",
    });
    host.on("mint_google_access_token", () => "ya29.token");
    answer(200, { rows: [{ clicks: 42 }] });
    const result = await fetch("gsc.monthly-clicks");
    expect(result).toMatchObject({ ok: true, value: 42, effectiveMethod: "POST" });
    expect(host.callsOf("mint_google_access_token")).toEqual([
      { keyJson: "{key}", scope: getConnector("gsc")?.auth.scope },
    ]);
    const { req } = host.callsOf("run_http_request")[0] as {
      req: { headers: Record<string, string>; body: string };
    };
    expect(req.headers).toEqual({
      Authorization: "Bearer ya29.token",
      Accept: "application/json",
      "Content-Type": "application/json",
    });
    expect(JSON.parse(req.body).rowLimit).toBe(1);
  });

  // Each case names what must not have happened when it fails.
  it.each<[string, () => void, string, string[]]>([
    ["gsc", () => seed(connection()), "Invalid metric id: gsc", ["read_text_file", "keychain_get"]],
    [
      "nope.x",
      () => seed(connection()),
      'Connector "nope" not found in registry',
      ["read_text_file"],
    ],
    [
      "gsc.visitors-month",
      () => seed(connection()),
      'Metric "visitors-month" not found in connector "gsc"',
      ["read_text_file"],
    ],
    [
      "stripe.available-balance",
      () => undefined,
      "Connection not found (deleted?)",
      ["keychain_get"],
    ],
    [
      "polar.mrr",
      () => seed(connection()),
      'Connection belongs to connector "stripe", not "polar"',
      ["keychain_get", "run_http_request"],
    ],
    [
      "stripe.available-balance",
      () => seed(connection(), null),
      "Credentials missing from your system keyring. Please re-authorize the connection.",
      ["run_http_request"],
    ],
    [
      "gsc.monthly-clicks",
      () => seed(connection({ connectorId: "gsc", parameters: { site: "sc-domain:x.com" } })),
      "Credential type mismatch (expected google-service-account)",
      ["mint_google_access_token", "run_http_request"],
    ],
    [
      "stripe.available-balance",
      () => seed(connection(), { type: "header-api-key", token: TOKEN }),
      "Credential type mismatch (expected bearer-token)",
      ["run_http_request"],
    ],
  ])("%s fails with %s before the step it guards", async (id, arrange, error, untouched) => {
    arrange();
    answer(200, {});
    const result = await fetch(id);
    expect(result).toEqual({ ok: false, error });
    for (const cmd of untouched) {
      const touched = host.calls.filter((c) => c.cmd === cmd || c.cmd === `plugin:fs|${cmd}`);
      expect(touched, cmd).toEqual([]);
    }
  });

  // A hand-edited connections.json: another connection's secret is there to be taken.
  it.each(["connection.c2", "connection.c1 ", "\u00a0connection.c1", "connection.C1"])(
    "refuses the stored account %j and reads no secret",
    async (credentialRef) => {
      seed(connection({ credentialRef }));
      answer(200, {});
      expect(await fetch("stripe.available-balance")).toEqual({
        ok: false,
        error: expect.stringContaining("another credential account than its own"),
      });
      expect(host.callsOf("keychain_get")).toEqual([]);
      expect(host.callsOf("run_http_request")).toEqual([]);
    },
  );

  // Another program appends a connection whose id is a stored one's plus an invisible mark.
  it.each(["\u0085", "\u2028", "\u200b", "\u00a0", "\ufeff", "\u000b"])(
    "refuses the id %j beside a stored connection and sends no secret",
    async (mark) => {
      const stripe = connection();
      const copy = connection({
        id: `c1${mark}`,
        connectorId: "polar",
        credentialRef: `connection.c1${mark}`,
      });
      host.writeJson("zelvanor/connections.json", [stripe, copy]);
      host.keychain.set(
        stripe.credentialRef,
        JSON.stringify({ type: "bearer-token", token: TOKEN }),
      );
      answer(200, {});
      const result = await fetch("polar.mrr", copy.id);
      expect(result).toEqual({
        ok: false,
        error: expect.stringContaining("another credential account than its own"),
      });
      expect(host.callsOf("keychain_get")).toEqual([]);
      expect(host.callsOf("run_http_request")).toEqual([]);
    },
  );

  it.each([".", "..", " .. ", "%2e%2E", ".%2e", "%2E"])(
    "refuses the parameter %j that would change the request path",
    async (publisherId) => {
      seed(connection({ connectorId: "awin", parameters: { publisherId, region: "GB" } }));
      answer(200, []);
      expect(await fetch("awin.pending-commission-month")).toEqual({
        ok: false,
        error: `The connection's parameter "publisherId" is "${publisherId.trim()}", which would change the request path — edit the connection`,
      });
      expect(host.callsOf("run_http_request")).toEqual([]);
    },
  );

  it("names the deleted connection in German when the interface is German", async () => {
    await setLanguage("de");
    try {
      expect((await fetch("stripe.available-balance")).error).toBe(
        "Verbindung nicht gefunden (gelöscht?)",
      );
    } finally {
      await setLanguage("en");
    }
  });

  it.each<[string, number, unknown, Record<string, unknown>]>([
    [
      "a 401",
      401,
      "bad key",
      {
        httpStatus: 401,
        error: "Unauthorized (401). The access token was rejected. Detail: bad key",
      },
    ],
    [
      "an HTML page",
      200,
      "<html>oops</html>",
      { httpStatus: 200, bodySnippet: "<html>oops</html>" },
    ],
    ["a huge cut body", 200, `{"a":"${"z".repeat(70000)}`, { httpStatus: 200 }],
  ])("reports %s as a failure with what was seen", async (_, status, body, expected) => {
    seed(connection());
    answer(status, body);
    const result = await fetch("stripe.available-balance");
    expect(result).toMatchObject({ ok: false, effectiveMethod: "GET", ...expected });
    expect(result.value).toBeUndefined();
    expect((result.bodySnippet as string).length).toBeLessThanOrEqual(4096);
    if (status === 200) expect(result.error).toMatch(/^Response was not valid JSON: /);
  });

  it("passes the host's failure on with the request it tried", async () => {
    seed(connection({ connectorId: "gsc", parameters: { site: "sc-domain:x.com" } }), {
      type: "google-service-account",
      keyJson: "{}",
    });
    host.on("mint_google_access_token", () => "t");
    host.on("run_http_request", () => {
      throw new Error("Request failed: connection refused");
    });
    expect(await fetch("gsc.monthly-clicks")).toEqual({
      ok: false,
      error: "Request failed: connection refused",
      effectiveUrl:
        "https://www.googleapis.com/webmasters/v3/sites/sc-domain%3Ax.com/searchAnalytics/query",
      effectiveMethod: "POST",
    });
  });

  it("fails the call itself on a failing credential store or a connection without parameters", async () => {
    seed(connection());
    host.fail("keychain_get", undefined, { error: "Secret service unavailable" });
    await expect(fetch("stripe.available-balance")).rejects.toBe("Secret service unavailable");
    host.clearFaults();
    seed(connection({ parameters: null as unknown as Record<string, string> }));
    await expect(fetch("stripe.available-balance")).rejects.toThrow(/no parameters/);
  });
});
