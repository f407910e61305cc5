import { generateId } from "../store/generate-id";
import type { FetchLogItem, KpiDefinition } from "../store/types";
import type { HttpDiagnostics, ShellDiagnostics } from "./source-readings";

// The fetch-log record of one automatic run. Keys stand in a fixed order and absent values
// are left out, so the file reads the same whoever wrote it.

export type LoggedSource = FetchLogItem["source"];

export type RunOutcome =
  | { kind: "fetched"; value: number }
  | { kind: "failed"; error: string }
  | { kind: "skipped"; error: string };

export type Diagnostics = ShellDiagnostics | HttpDiagnostics;

export function buildFetchLogItem(
  kpi: Pick<KpiDefinition, "id" | "name">,
  source: LoggedSource,
  outcome: RunOutcome,
  durationMs: number,
  diagnostics?: Diagnostics,
): FetchLogItem {
  const item: Record<string, unknown> = {
    id: generateId(10),
    kpiId: kpi.id,
    kpiName: kpi.name,
    source,
    success: outcome.kind === "fetched",
  };
  if (outcome.kind === "skipped") item.skipped = true;
  if (outcome.kind === "fetched") item.value = outcome.value;
  else item.error = outcome.error;
  if (diagnostics) {
    for (const [key, value] of Object.entries(diagnostics)) {
      if (value !== undefined) item[key] = value;
    }
  }
  item.durationMs = Math.max(0, Math.round(durationMs));
  item.timestamp = new Date().toISOString();
  return item as unknown as FetchLogItem;
}
