import { cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import { alert as alertRecord, kpi as kpiRecord } from "../testing/workspace-fixtures";
import type { Alert } from "./types";

const load = async () => ({
  hooks: await import("./data-hooks"),
  mutations: await import("./mutations"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

const kpi = kpiRecord("k", { name: "Revenue", unit: "EUR" });

/** An alert as stored; older files may lack `dismissed`. */
function alert(id: string, dismissed?: boolean): Alert {
  const { dismissed: _, ...older } = alertRecord(id, { timestamp: "2026-05-01T00:00:00.000Z" });
  return (dismissed === undefined ? older : { ...older, dismissed }) as Alert;
}

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  host.writeJson("zelvanor/kpi-definitions.json", [kpi]);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("data loaders", () => {
  it("keep only the alerts not dismissed, in stored order", async () => {
    host.writeJson("zelvanor/alerts.json", [alert("a3"), alert("a2", true), alert("a1", false)]);
    const { result } = renderHook(() => page.hooks.useActiveAlerts());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.data?.map((a) => a.id)).toEqual(["a3", "a1"]);
  });

  it("give a KPI with its timeline, and null for an unknown id", async () => {
    const found = renderHook(() => page.hooks.useKpiWithTimeline("k"));
    const missing = renderHook(() => page.hooks.useKpiWithTimeline("nope"));
    await waitFor(() => expect(found.result.current.data).not.toBeNull());
    expect(found.result.current.data).toMatchObject({ kpi: { id: "k" }, timeline: [] });
    await waitFor(() => expect(missing.result.current.loading).toBe(false));
    expect(missing.result.current.data).toBeNull();
  });

  it("reload after a mutation on the day they were mounted for", async () => {
    const { result } = renderHook(() => page.hooks.useKpiEntriesForDate("k", "2026-05-10"));
    await waitFor(() => expect(result.current.data).toEqual([]));
    await page.mutations.recordEntry("k", "2026-05-10", 42);
    await page.mutations.recordEntry("k", "2026-05-11", 43);
    await waitFor(() => expect(result.current.data?.map((e) => e.value)).toEqual([42]));
  });
});
