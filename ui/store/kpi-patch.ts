import type { KpiDefinition, KpiSource } from "./types";

// How a change from the KPI editor or the move menu lands on a stored definition. Each
// key of a patch is absent (kept), given with a value (replaced) or given without one
// (removed); `projectId` null is a value: the KPI becomes company-wide.

export const KPI_PATCH_KEYS = [
  "name",
  "unit",
  "target",
  "direction",
  "projectId",
  "period",
  "periodStart",
  "periodEnd",
  "metricKind",
  "source",
  "command",
  "cronSchedule",
  "httpUrl",
  "httpHeaders",
  "httpJsonPath",
  "connectorMetricId",
  "connectionId",
  "commandApprovedHash",
] as const;

type PatchKey = (typeof KPI_PATCH_KEYS)[number];

export type KpiPatch = { [K in PatchKey]?: KpiDefinition[K] | null };

type Field = keyof KpiDefinition;

/** Fields that belong to the other sources, removed when a patch switches the source. */
const FOREIGN_FIELDS: Record<KpiSource, Field[]> = {
  manual: [
    "command",
    "cronSchedule",
    "httpUrl",
    "httpHeaders",
    "httpJsonPath",
    "connectorMetricId",
    "connectionId",
    "commandApprovedHash",
    "commandApprovedAt",
  ],
  bash: ["httpUrl", "httpHeaders", "httpJsonPath", "connectorMetricId", "connectionId"],
  http: ["command", "connectorMetricId", "connectionId"],
  connector: ["command", "httpUrl", "httpHeaders", "httpJsonPath"],
};

function hasValue(patch: KpiPatch, key: PatchKey): boolean {
  if (!Object.hasOwn(patch, key)) return false;
  return key === "projectId" ? patch[key] !== undefined : patch[key] != null;
}

function changes(patch: KpiPatch, stored: KpiDefinition, key: PatchKey): boolean {
  return hasValue(patch, key) && patch[key] !== stored[key];
}

/** The stored definition with the patch applied; its keys keep their places. */
export function applyKpiPatch(stored: KpiDefinition, patch: KpiPatch, now: string): KpiDefinition {
  const merged: Record<string, unknown> = { ...stored };
  for (const key of KPI_PATCH_KEYS) {
    if (!Object.hasOwn(patch, key)) continue;
    if (hasValue(patch, key)) merged[key] = patch[key];
    else delete merged[key];
  }
  const drop = (fields: readonly Field[]) => fields.forEach((field) => delete merged[field]);

  if (hasValue(patch, "period") && patch.period !== "custom") drop(["periodStart", "periodEnd"]);
  if (hasValue(patch, "source") && Object.hasOwn(FOREIGN_FIELDS, patch.source as string)) {
    drop(FOREIGN_FIELDS[patch.source as KpiSource]);
  }

  // Headers are not compared: a patch that carries them counts as a changed request.
  const commandChanged = merged.source === "bash" && changes(patch, stored, "command");
  const requestChanged =
    merged.source === "http" &&
    (changes(patch, stored, "httpUrl") ||
      changes(patch, stored, "httpJsonPath") ||
      hasValue(patch, "httpHeaders"));
  if (hasValue(patch, "commandApprovedHash")) {
    merged.commandApprovedHash = patch.commandApprovedHash;
    merged.commandApprovedAt = now;
  } else if (commandChanged || requestChanged || Object.hasOwn(patch, "commandApprovedHash")) {
    // A removed hash takes its approval time with it.
    drop(["commandApprovedHash", "commandApprovedAt"]);
  }
  return merged as unknown as KpiDefinition;
}
