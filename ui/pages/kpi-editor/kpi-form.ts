import { isValidCron } from "../../automation/scheduler/cron-schedule-picker";
import { isDayKey } from "../../store/calendar-days";
import { parseLocaleNumber } from "../../store/parse-locale-number";
import type {
  KpiDefinition,
  KpiDirection,
  KpiPeriod,
  KpiSource,
  MetricKind,
} from "../../store/types";
import { normaliseHttpHeaders } from "../../automation/http-headers";
import { headersToRows, rowsToHeaders, type HeaderRow } from "./header-rows";

/** The scope value of a KPI without a project. */
export const COMPANY_SCOPE = "company";

export type TouchedField = "name" | "target" | "command" | "httpUrl" | "httpJsonPath";

/** Everything the editor's fields hold, as typed. */
export interface KpiForm {
  name: string;
  unit: string;
  target: string;
  direction: KpiDirection;
  scope: string;
  period: KpiPeriod;
  periodStart: string;
  periodEnd: string;
  metricKind: MetricKind;
  source: KpiSource;
  command: string;
  cronSchedule: string;
  httpUrl: string;
  httpJsonPath: string;
  headerRows: HeaderRow[];
  connectorMetricId: string;
  connectionId: string;
}

const isGerman = (language: string) => language.toLowerCase().startsWith("de");

/**
 * A stored target as the user would type it: German writes the decimal comma, so that
 * reading the text back gives the stored number again (1.234 must not become 1234).
 */
export function formatTargetText(target: number, language: string): string {
  const text = String(target);
  return isGerman(language) ? text.replace(".", ",") : text;
}

// The number reader also takes 0x, 0o and 0b integers; a target is written in decimals only.
const PREFIXED_INTEGER = /^[+-]?0[box]/i;

export function parseTarget(text: string, language: string): number {
  if (PREFIXED_INTEGER.test(text.replace(/\s/gu, ""))) return NaN;
  return parseLocaleNumber(text, language);
}

export function initialKpiForm(
  kpi: KpiDefinition | undefined,
  defaultProjectId: string | null | undefined,
  language: string,
): KpiForm {
  return {
    name: kpi?.name ?? "",
    unit: kpi?.unit ?? "%",
    target:
      typeof kpi?.target === "number" && Number.isFinite(kpi.target)
        ? formatTargetText(kpi.target, language)
        : "",
    direction: kpi?.direction ?? "up",
    // An empty project id is company-wide, as on every page.
    scope: kpi ? kpi.projectId || COMPANY_SCOPE : (defaultProjectId ?? COMPANY_SCOPE),
    period: kpi?.period ?? "year",
    periodStart: kpi?.periodStart ?? "",
    periodEnd: kpi?.periodEnd ?? "",
    metricKind: kpi?.metricKind ?? "cumulative",
    source: kpi?.source ?? "manual",
    command: kpi?.command ?? "",
    cronSchedule: kpi?.cronSchedule ?? "",
    httpUrl: kpi?.httpUrl ?? "",
    httpJsonPath: kpi?.httpJsonPath ?? "",
    headerRows: headersToRows(kpi?.httpHeaders),
    connectorMetricId: kpi?.connectorMetricId ?? "",
    connectionId: kpi?.connectionId ?? "",
  };
}

export type GoalMessage =
  | "nameRequired"
  | "targetRequired"
  | "targetPositive"
  | "periodDatesRequired"
  | "periodEndBeforeStart";

export type SourceMessage =
  "commandRequired" | "urlRequired" | "jsonPathRequired" | "headersInvalid";

export interface FormMessages {
  name?: GoalMessage;
  target?: GoalMessage;
  period?: GoalMessage;
  command?: SourceMessage;
  httpUrl?: SourceMessage;
  httpJsonPath?: SourceMessage;
  headers?: SourceMessage;
}

/** Every message that applies, whether or not its field has been touched yet. */
export function formMessages(form: KpiForm, language: string): FormMessages {
  const messages: FormMessages = {};
  if (form.name.trim() === "") messages.name = "nameRequired";
  if (form.target.trim() === "") messages.target = "targetRequired";
  else {
    const target = parseTarget(form.target, language);
    if (!Number.isFinite(target) || target <= 0) messages.target = "targetPositive";
  }
  if (form.period === "custom") {
    // A stored day that no calendar has shows as an empty field, so it asks for a date too.
    if (!isDayKey(form.periodStart) || !isDayKey(form.periodEnd)) {
      messages.period = "periodDatesRequired";
    } else if (form.periodEnd < form.periodStart) messages.period = "periodEndBeforeStart";
  }
  if (form.source === "bash" && form.command.trim() === "") messages.command = "commandRequired";
  if (form.source === "http") {
    if (form.httpUrl.trim() === "") messages.httpUrl = "urlRequired";
    if (form.httpJsonPath.trim() === "") messages.httpJsonPath = "jsonPathRequired";
    // Headers the runner would refuse can be neither tested, approved nor saved.
    if (normaliseHttpHeaders(rowsToHeaders(form.headerRows)) === null) {
      messages.headers = "headersInvalid";
    }
  }
  return messages;
}

export const isAutomatic = (source: KpiSource) => source !== "manual";

/** True when the schedule text would be stored and cannot be run. */
export function scheduleInvalid(form: KpiForm): boolean {
  return (
    isAutomatic(form.source) && form.cronSchedule.trim() !== "" && !isValidCron(form.cronSchedule)
  );
}

/** The fields whose messages a save shows. */
export function touchedOnSave(source: KpiSource): TouchedField[] {
  if (source === "bash") return ["name", "target", "command"];
  if (source === "http") return ["name", "target", "httpUrl", "httpJsonPath"];
  return ["name", "target"];
}

export function saveBlocked(form: KpiForm, language: string): boolean {
  return Object.keys(formMessages(form, language)).length > 0 || scheduleInvalid(form);
}
