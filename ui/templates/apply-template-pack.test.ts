import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import type { KpiDefinition } from "../store/types";

const load = async () => {
  const { initI18n, setLanguage } = await import("../i18n/i18n");
  await initI18n("en");
  return { setLanguage, ...(await import("./apply-template-pack")) };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
const stored = () =>
  (host.has("zelvanor/kpi-definitions.json")
    ? host.readJson("zelvanor/kpi-definitions.json")
    : []) as KpiDefinition[];

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
});
afterEach(() => page.setLanguage("en"));

describe("applyTemplatePack", () => {
  it("creates the pack's KPIs in German, company-wide, manual, monthly and without values", async () => {
    await page.setLanguage("de");
    expect(await page.applyTemplatePack("saas")).toBe(6);
    const kpis = stored();
    expect(kpis.map((k) => k.name)).toEqual([
      "MRR",
      "Churn-Rate",
      "Trial-zu-Zahlend-Conversion",
      "Aktive Nutzer",
      "Neuanmeldungen",
      "Support-Antwortzeit",
    ]);
    expect(kpis[1]).toMatchObject({
      projectId: null,
      unit: "%",
      target: 5,
      direction: "down",
      period: "month",
      metricKind: "snapshot",
      source: "manual",
    });
    expect(Object.keys(kpis[4])).toEqual([
      "id",
      "projectId",
      "name",
      "unit",
      "target",
      "direction",
      "period",
      "metricKind",
      "source",
      "createdAt",
    ]);
    expect(host.list("zelvanor/entries")).toEqual([]);
  });

  it("creates every KPI again when a pack is applied twice", async () => {
    await page.applyTemplatePack("freelancer");
    await page.applyTemplatePack("freelancer");
    const names = stored().map((k) => k.name);
    expect(names).toHaveLength(10);
    expect(new Set(names).size).toBe(5);
    expect(new Set(stored().map((k) => k.id)).size).toBe(10);
  });

  it("creates nothing for an unknown pack", async () => {
    expect(await page.applyTemplatePack("crypto")).toBe(0);
    expect(stored()).toEqual([]);
  });

  it("stops at the first failed creation and keeps what was created", async () => {
    await page.applyTemplatePack("ecommerce");
    host.fail("write_text_file", /kpi-definitions/, { times: 1 });
    await expect(page.applyTemplatePack("ecommerce")).rejects.toThrow();
    expect(stored()).toHaveLength(6);
  });
});
