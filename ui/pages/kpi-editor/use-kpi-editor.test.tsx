import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { freshPage } from "../../testing/fresh-page";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { kpi } from "../../testing/workspace-fixtures";

const load = async () => ({
  editor: await import("./use-kpi-editor"),
  catalogue: await import("../../automation/connectors/catalogue"),
  i18n: await import("../../i18n/i18n"),
});

let page: Awaited<ReturnType<typeof load>>;

beforeEach(async () => {
  ({ page } = await freshPage(load));
  await page.i18n.initI18n("en");
});

afterEach(cleanup);

describe("choosing a connector metric", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("fills the name only when it is empty and always takes the metric's defaults", () => {
    const connector = page.catalogue.listConnectors()[0];
    const metric = connector.metrics[0];
    const { defaults } = metric;
    const suggested = page.i18n.i18n.t(defaults.suggestedNameKey, { defaultValue: metric.id });
    const stored = kpi("k", {
      name: "   ",
      source: "connector",
      unit: "?",
      direction: defaults.direction === "up" ? "down" : "up",
      period: "custom",
      connectionId: "c-old",
    });

    for (const [name, expected] of [
      ["   ", suggested],
      ["My name", "My name"],
    ]) {
      const { result } = renderHook(() =>
        page.editor.useKpiEditor({ kpi: { ...stored, name }, onOpenChange: () => {} }),
      );
      act(() => result.current.pickMetric(connector, metric));
      expect(result.current.form).toMatchObject({
        name: expected,
        connectorMetricId: page.catalogue.makeConnectorMetricId(connector.id, metric.id),
        connectionId: "c-old",
        unit: defaults.unit,
        direction: defaults.direction,
        metricKind: defaults.metricKind,
        period: defaults.period ?? "custom",
        cronSchedule: defaults.cronSchedule ?? "",
      });
      // The library closes and the picker opens for the metric's connector.
      expect([result.current.libraryOpen, result.current.pickerConnector]).toEqual([
        false,
        connector,
      ]);
      cleanup();
    }
  });
});
