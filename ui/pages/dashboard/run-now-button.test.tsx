import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Link, useLocation } from "react-router";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../automation/runner", () => ({ runKpiNow: vi.fn(), runAllAutoKpis: vi.fn() }));
vi.mock("../../shell/platform", () => ({ supportsAutomation: vi.fn() }));

import { runKpiNow } from "../../automation/runner";
import { initI18n, setLanguage } from "../../i18n/i18n";
import { supportsAutomation } from "../../shell/platform";
import { dismissToast, getToasts } from "../../shell/toast";
import type { FetchLogItem } from "../../store/types";
import { kpi } from "../../testing/workspace-fixtures";
import { RunNowButton } from "./run-now-button";

const shell = kpi("k1", { name: "Revenue", source: "bash" });
let path = "";
function Where() {
  path = useLocation().pathname;
  return null;
}

const item = (fields: Partial<FetchLogItem>): FetchLogItem => ({
  id: "i",
  kpiId: "k1",
  kpiName: "Revenue",
  source: "bash",
  success: false,
  durationMs: 1,
  timestamp: "2026-01-01T00:00:00.000Z",
  ...fields,
});

function renderInCardLink(source = shell) {
  render(
    <MemoryRouter>
      <Link to="/kpi/k1">
        <RunNowButton kpi={source} />
      </Link>
      <Where />
    </MemoryRouter>,
  );
}

const toasts = () => getToasts().map((t) => [t.variant, t.title, t.description, t.action?.label]);

beforeAll(() => initI18n("en"));
beforeEach(() => {
  vi.mocked(supportsAutomation).mockResolvedValue(true);
});
afterEach(() => {
  cleanup();
  for (const t of getToasts()) dismissToast(t.id);
  vi.clearAllMocks();
});

describe("RunNowButton", () => {
  it.each<[string, FetchLogItem | null, unknown[]]>([
    [
      "a success",
      item({ success: true, value: 1234.5 }),
      ["success", "KPI updated", "Revenue: 1,234.5", undefined],
    ],
    [
      "a refused run",
      item({ skipped: true, error: "Command not approved — please confirm in KPI settings" }),
      [
        "error",
        "Auto-KPI failed",
        "Revenue: Command not approved — please confirm in KPI settings",
        "View details",
      ],
    ],
    ["no item", null, ["error", "Auto-KPI failed", "Revenue: Unknown error", "View details"]],
    [
      "a run of a KPI renamed meanwhile under the stored name",
      item({ success: true, value: 2, kpiName: "Net revenue" }),
      ["success", "KPI updated", "Net revenue: 2", undefined],
    ],
  ])("reports %s, reloads the pages and stays on the card's page", async (_, outcome, toast) => {
    vi.mocked(runKpiNow).mockResolvedValue(outcome);
    const reloads = vi.fn();
    window.addEventListener("kpi-data-changed", reloads);
    renderInCardLink();
    fireEvent.click(await screen.findByRole("button", { name: "Run now" }));
    await waitFor(() => expect(toasts()).toEqual([toast]));
    window.removeEventListener("kpi-data-changed", reloads);
    expect(reloads).toHaveBeenCalledTimes(1);
    expect(path).toBe("/");
    expect(runKpiNow).toHaveBeenCalledExactlyOnceWith(shell);
  });

  it.each<["en" | "de", string, number, string]>([
    ["en", "EUR", 1862, "Revenue: 1,862 EUR"],
    ["de", "EUR", 1862, "Revenue: 1.862 EUR"],
    ["de", "EUR", 70.675, "Revenue: 70,68 EUR"],
    ["de", "people", 70.67, "Revenue: 70,67 people"],
    ["de", "%", 12.25, "Revenue: 12,3 %"],
    ["de", "", 1234567.5, "Revenue: 1.234.567,5"],
  ])(
    "in %s writes a fetched value in %j as the language does",
    async (language, unit, value, text) => {
      await setLanguage(language);
      try {
        vi.mocked(runKpiNow).mockResolvedValue(item({ success: true, value }));
        renderInCardLink({ ...shell, unit });
        fireEvent.click(await screen.findByRole("button", { name: /Run now|Jetzt ausführen/ }));
        await waitFor(() => expect(getToasts().map((toast) => toast.description)).toEqual([text]));
      } finally {
        await setLanguage("en");
      }
    },
  );

  it("reports a thrown failure without reloading", async () => {
    vi.mocked(runKpiNow).mockRejectedValue(new Error("rename failed: disk full"));
    const reloads = vi.fn();
    window.addEventListener("kpi-data-changed", reloads);
    renderInCardLink();
    fireEvent.click(await screen.findByRole("button", { name: "Run now" }));
    await waitFor(() =>
      expect(toasts()).toEqual([
        ["error", "Auto-KPI failed", "rename failed: disk full", undefined],
      ]),
    );
    window.removeEventListener("kpi-data-changed", reloads);
    expect(reloads).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Run now" }).hasAttribute("disabled")).toBe(false);
  });

  it.each([
    ["a manual KPI", { ...shell, source: "manual" as const }, true],
    ["a system without automation", shell, false],
  ])("does not show for %s", async (_, source, supported) => {
    vi.mocked(supportsAutomation).mockResolvedValue(supported);
    renderInCardLink(source);
    await waitFor(() => expect(supportsAutomation).toHaveBeenCalled());
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(screen.queryByRole("button")).toBeNull();
  });
});
