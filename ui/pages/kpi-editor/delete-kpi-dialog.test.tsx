import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { kpi, writeValue } from "../../testing/workspace-fixtures";
import type { KpiDefinition } from "../../store/types";

const KPIS = "zelvanor/kpi-definitions.json";
const ENTRIES = "zelvanor/entries";

const load = async () => ({
  dialog: await import("./delete-kpi-dialog"),
  i18n: await import("../../i18n/i18n"),
  toast: await import("../../shell/toast"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.writeJson(KPIS, [kpi("gone", { name: "Revenue" }), kpi("kept")]);
  writeValue(host, "2026-06-01", "gone", 1);
  writeValue(host, "2026-06-02", "gone", 2);
  writeValue(host, "2026-06-02", "kept", 3);
  await page.i18n.initI18n("en");
});

afterEach(cleanup);

function open(onDeleted: () => void, closes: boolean[]) {
  render(
    <page.dialog.DeleteKpiDialog
      kpi={kpi("gone", { name: "Revenue" })}
      open
      onOpenChange={(next) => closes.push(next)}
      onDeleted={onDeleted}
    />,
  );
}

describe("DeleteKpiDialog", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("removes the KPI with its values once, however often Delete is clicked", async () => {
    let deleted = 0;
    const closes: boolean[] = [];
    open(() => (deleted += 1), closes);
    expect(
      screen.getByText("Delete Revenue and all its historical data? This cannot be undone."),
    ).toBeTruthy();
    const button = screen.getByRole("button", { name: "Delete" });
    fireEvent.click(button);
    fireEvent.click(button);
    await waitFor(() => expect(deleted).toBe(1));
    expect((host.readJson(KPIS) as KpiDefinition[]).map((k) => k.id)).toEqual(["kept"]);
    expect(host.list(ENTRIES).every((name) => name.includes("_kept_"))).toBe(true);
    expect(host.list(ENTRIES)).toHaveLength(1);
    expect(closes).toEqual([false]);
    expect(page.toast.getToasts().map((t) => [t.variant, t.title, t.description])).toEqual([
      ["info", "KPI deleted", "Revenue"],
    ]);
  });

  it("closes with the error and does not report a deletion that failed", async () => {
    host.fail("write_text_file", /kpi-definitions/, { error: "disk full" });
    let deleted = 0;
    const closes: boolean[] = [];
    open(() => (deleted += 1), closes);
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(closes).toEqual([false]));
    expect(deleted).toBe(0);
    expect(page.toast.getToasts().map((t) => [t.variant, t.title, t.description])).toEqual([
      ["error", "Delete failed", "disk full"],
    ]);
  });
});
