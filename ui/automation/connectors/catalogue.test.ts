import { beforeAll, describe, expect, it } from "vitest";
import { i18n, initI18n, setLanguage } from "../../i18n/i18n";
import { loadTexts, type Texts } from "../../i18n/resources";
import {
  getConnector,
  listConnectors,
  makeConnectorMetricId,
  parseConnectorMetricId,
  resolveConnectorMetric,
} from "./catalogue";

beforeAll(() => initI18n("en"));

function leafCount(texts: Texts): number {
  return Object.values(texts).reduce<number>(
    (n, v) => n + (typeof v === "string" ? 1 : leafCount(v)),
    0,
  );
}

describe("connector metric ids", () => {
  it.each([
    ["gsc.monthly-clicks", { connectorId: "gsc", metricId: "monthly-clicks" }],
    ["a.b.c", { connectorId: "a", metricId: "b.c" }],
    ["gsc", undefined],
    [".monthly-clicks", undefined],
    ["gsc.", undefined],
    ["", undefined],
  ])("%j parses to %j", (id, expected) => {
    expect(parseConnectorMetricId(id)).toEqual(expected);
  });

  it("resolves only a metric of its own connector", () => {
    expect(resolveConnectorMetric("gsc.visitors-month")).toBeUndefined();
    expect(resolveConnectorMetric("nope.mrr")).toBeUndefined();
    const polar = resolveConnectorMetric(makeConnectorMetricId("polar", "mrr"));
    expect(makeConnectorMetricId("polar", "mrr")).toBe("polar.mrr");
    expect(polar?.connector.id).toBe("polar");
    expect(polar?.metric).toBe(getConnector("polar")?.metrics[0]);
    expect(getConnector("Stripe")).toBeUndefined();
  });

  it("lists six connectors with 33 metrics, each tested through its first metric", () => {
    const connectors = listConnectors();
    expect(connectors).toBe(listConnectors());
    expect(connectors.map((c) => c.id)).toEqual([
      "gsc",
      "ga4",
      "plausible",
      "polar",
      "stripe",
      "awin",
    ]);
    expect(connectors.reduce((n, c) => n + c.metrics.length, 0)).toBe(33);
    expect(connectors.map((c) => c.metrics[0].id)).toEqual([
      "monthly-clicks",
      "monthly-active-users",
      "visitors-month",
      "mrr",
      "available-balance",
      "pending-commission-month",
    ]);
    for (const c of connectors) {
      for (const m of c.metrics) {
        expect(m.template.url.startsWith("https://"), `${c.id}.${m.id}`).toBe(true);
        if (m.template.body) expect(() => JSON.parse(m.template.body as string)).not.toThrow();
      }
    }
  });
});

describe("parameter rules", () => {
  const rule = (connector: string, key: string) =>
    getConnector(connector)?.parameters.find((p) => p.key === key)?.validator as (
      text: string,
    ) => string | undefined;

  it.each([
    ["gsc", "site", "sc-domain:", undefined],
    ["gsc", "site", "  https://example.com/  ", undefined],
    ["gsc", "site", "https://example.com", "missing-trailing-slash"],
    ["gsc", "site", "HTTPS://example.com/", "invalid-format"],
    ["gsc", "site", "example.com", "invalid-format"],
    ["gsc", "site", "   ", "required"],
    ["ga4", "propertyId", "G-ABC123", "must-be-numeric"],
    ["ga4", "propertyId", " 123456789 ", undefined],
    ["ga4", "propertyId", "12 34", "must-be-numeric"],
    ["plausible", "siteId", "HTTPS://example.com", "no-protocol"],
    ["plausible", "siteId", "example.com/", "invalid-domain"],
    ["plausible", "siteId", "exa mple.com", "invalid-domain"],
    ["plausible", "siteId", "localhost", "invalid-domain"],
    ["plausible", "siteId", "blog.example.com", undefined],
    ["polar", "organizationId", "0F8FAD5B-D9CB-469F-A165-70867728950E", undefined],
    ["polar", "organizationId", "{0f8fad5b-d9cb-469f-a165-70867728950e}", "invalid-uuid"],
    ["polar", "organizationId", "", "required"],
    ["awin", "publisherId", "123456", undefined],
    ["awin", "region", "gb", undefined],
    ["awin", "region", "GBR", "invalid-region"],
    ["awin", "region", "D1", "invalid-region"],
    ["plausible", "siteId", "..", "path-step"],
    ["plausible", "siteId", " . ", "path-step"],
    ["plausible", "siteId", "%2E%2e", "path-step"],
    ["awin", "publisherId", "..", "path-step"],
    ["gsc", "site", ".%2e", "path-step"],
    ["plausible", "siteId", "a..example.com", undefined],
  ])("%s %s %j gives %s", (connector, key, text, code) => {
    expect(rule(connector, key)(text)).toBe(code);
  });

  it("stripe has no parameters and no placeholder in its request", () => {
    const stripe = getConnector("stripe");
    expect(stripe?.parameters).toEqual([]);
    expect(stripe?.metrics.every((m) => !m.template.url.includes("{{"))).toBe(true);
  });
});

describe("catalogue texts", () => {
  // 202 of the catalogue and six setup steps worded for systems other than the Mac.
  it("hold 208 keys in each language and a text for every key the catalogue names", async () => {
    const keys = listConnectors().flatMap((c) => [
      c.nameKey,
      c.descriptionKey,
      ...c.parameters.flatMap((p) => [p.labelKey, p.helpKey]),
      ...c.setupGuide.flatMap((s) => [
        s.titleKey,
        s.bodyKey,
        ...(s.linkLabelKey ? [s.linkLabelKey] : []),
      ]),
      ...c.metrics.flatMap((m) => [m.nameKey, m.descriptionKey, m.defaults.suggestedNameKey]),
    ]);
    for (const language of ["en", "de"] as const) {
      const { texts } = await loadTexts(language);
      expect(leafCount(texts.connectors as Texts), language).toBe(208);
      await setLanguage(language);
      for (const key of keys) {
        expect(i18n.exists(key, { lng: language, fallbackLng: [] }), `${language} ${key}`).toBe(
          true,
        );
      }
    }
    await setLanguage("en");
  });
});
