import { beforeAll, describe, expect, it, vi } from "vitest";
import type { RunResult } from "../../automation/runner";
import { initI18n } from "../../i18n/i18n";
import { refreshToast } from "./refresh-outcome";

const ok = (id: string): RunResult => ({ kpiId: id, kpiName: id, value: 1 });
const failed = (id: string): RunResult => ({ kpiId: id, kpiName: id, error: "HTTP 500" });
const skipped = (id: string): RunResult => ({
  kpiId: id,
  kpiName: id,
  error: "Command not approved — please confirm in KPI settings",
  skipped: true,
});

beforeAll(() => initI18n("en"));

describe("refreshToast", () => {
  it.each<
    [
      string,
      RunResult[],
      string,
      string,
      string | undefined,
      string | undefined,
      string | undefined,
    ]
  >([
    ["nothing ran", [], "info", "No auto KPIs configured", undefined, undefined, undefined],
    [
      "a skipped run",
      [ok("a"), failed("b"), skipped("k 1"), ok("c"), skipped("k2")],
      "info",
      "Auto KPIs updated",
      "2 successful · 1 failed · 2 skipped",
      "Approve",
      "/kpi/k%201?edit=1",
    ],
    [
      "a failure",
      [ok("a"), failed("b")],
      "error",
      "Auto KPIs had errors",
      "1 successful · 1 failed",
      "Details",
      "/logs",
    ],
    [
      "only successes",
      [ok("a"), ok("b")],
      "success",
      "Auto KPIs updated",
      "2 successful",
      undefined,
      undefined,
    ],
  ])("%s", (_, results, variant, title, description, actionLabel, target) => {
    const navigate = vi.fn();
    const toast = refreshToast(results, navigate);
    expect([toast.variant, toast.title, toast.options.description]).toEqual([
      variant,
      title,
      description,
    ]);
    expect(toast.options.action?.label).toBe(actionLabel);
    toast.options.action?.onClick();
    expect(navigate.mock.calls).toEqual(target ? [[target]] : []);
  });
});
