import type { Alert, KpiDefinition, Project } from "../store/types";
import type { FakeHost } from "./fake-host";

// Workspace records for store tests: plain defaults, overridden where a test cares.

export function kpi(id: string, fields: Partial<KpiDefinition> = {}): KpiDefinition {
  return {
    id,
    projectId: null,
    name: id,
    unit: "",
    target: 100,
    direction: "up",
    period: "year",
    metricKind: "snapshot",
    source: "manual",
    createdAt: "2026-01-01T00:00:00.000Z",
    ...fields,
  };
}

export function project(id: string): Project {
  return { id, name: id, description: "", status: "active", createdAt: "2026-01-01T00:00:00.000Z" };
}

export function alert(id: string, fields: Partial<Alert> = {}): Alert {
  return {
    id,
    kpiId: "k",
    kpiName: "Revenue",
    previousStatus: "on-track",
    newStatus: "at-risk",
    value: 1,
    timestamp: "2025-01-01T00:00:00.000Z",
    dismissed: false,
    ...fields,
  };
}

// A running number keeps entry file names apart when one day gets several values.
let entryFiles = 0;

/** Stores one value of a KPI on a day, as its own entry file. */
export function writeValue(
  host: FakeHost,
  day: string,
  kpiId: string,
  amount: number,
  time = "12:00",
): void {
  entryFiles += 1;
  host.writeJson(`zelvanor/entries/${day}_${kpiId}_1_${entryFiles}.json`, {
    kpiId,
    value: amount,
    createdAt: `${day}T${time}:00.000Z`,
  });
}
