import { createKpi, updateKpi, type KpiPatch } from "../../store/mutations";
import type { KpiDefinition } from "../../store/types";
import { rowsToHeaders } from "./header-rows";
import { COMPANY_SCOPE, isAutomatic, parseTarget, type KpiForm } from "./kpi-form";
import { isApprovable } from "./source-approval";

/** The goal fields always have a value; every other key is present, undefined when unused. */
export type KpiFields = Pick<
  KpiDefinition,
  "name" | "unit" | "target" | "direction" | "projectId" | "period" | "metricKind" | "source"
> &
  Omit<
    KpiPatch,
    "name" | "unit" | "target" | "direction" | "projectId" | "period" | "metricKind" | "source"
  >;

const orAbsent = (text: string) => (text === "" ? undefined : text);

/**
 * Every field the editor owns, valued from a checked and cleaned form: a field that does
 * not apply to the chosen source or period is undefined, which an update removes.
 */
export function kpiFields(
  form: KpiForm,
  language: string,
  approvalHash: string | undefined,
): KpiFields {
  const { source } = form;
  const custom = form.period === "custom";
  return {
    name: form.name,
    unit: form.unit,
    target: parseTarget(form.target, language),
    direction: form.direction,
    projectId: form.scope === COMPANY_SCOPE ? null : form.scope,
    period: form.period,
    periodStart: custom ? orAbsent(form.periodStart) : undefined,
    periodEnd: custom ? orAbsent(form.periodEnd) : undefined,
    metricKind: form.metricKind,
    source,
    command: source === "bash" ? form.command : undefined,
    cronSchedule: isAutomatic(source) ? orAbsent(form.cronSchedule) : undefined,
    httpUrl: source === "http" ? form.httpUrl : undefined,
    httpHeaders: source === "http" ? rowsToHeaders(form.headerRows) : undefined,
    httpJsonPath: source === "http" ? form.httpJsonPath : undefined,
    connectorMetricId: source === "connector" ? form.connectorMetricId : undefined,
    connectionId: source === "connector" ? form.connectionId : undefined,
    commandApprovedHash: isApprovable(source) ? approvalHash : undefined,
  };
}

/** Creates the KPI, or replaces every editor field of the stored one. */
export async function writeKpiForm(
  form: KpiForm,
  kpi: KpiDefinition | undefined,
  language: string,
  approvalHash: string | undefined,
): Promise<void> {
  const f = kpiFields(form, language, approvalHash);
  if (kpi) {
    await updateKpi(kpi.id, f);
    return;
  }
  await createKpi(
    f.name,
    f.unit,
    f.target,
    f.direction,
    f.projectId,
    f.source,
    f.command ?? undefined,
    f.cronSchedule ?? undefined,
    f.period,
    f.periodStart ?? undefined,
    f.periodEnd ?? undefined,
    f.commandApprovedHash ?? undefined,
    f.httpUrl ?? undefined,
    f.httpHeaders ?? undefined,
    f.httpJsonPath ?? undefined,
    f.metricKind,
    f.connectorMetricId ?? undefined,
    f.connectionId ?? undefined,
  );
}
