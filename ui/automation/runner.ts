import { i18n } from "../i18n/i18n";
import { supportsAutomation } from "../shell/platform";
import { getConnection } from "../store/connection-store";
import { notifyDataChanged } from "../store/data-events";
import { recordFetchedValue } from "../store/mutations";
import { markScheduleServed } from "../store/schedule-state";
import type { FetchLogItem, KpiDefinition } from "../store/types";
import {
  appendFetchLog,
  findKpiDefinition,
  readFetchLog,
  readKpiDefinitions,
} from "../store/workspace-files";
import { fetchConnectorMetric, type FetchMetricResult } from "./connectors/engine";
import { withKpiRunLock } from "./kpi-run-lock";
import {
  buildFetchLogItem,
  type Diagnostics,
  type LoggedSource,
  type RunOutcome,
} from "./run-log-item";
import { normaliseHttpHeaders } from "./http-headers";
import { callHttpGet, callShellCommand, errorText, OUTPUT_LIMIT } from "./source-calls";
import { sha256Hex, httpApprovalFingerprint } from "./source-guard";
import {
  httpDiagnostics,
  readHttpValue,
  readShellValue,
  shellDiagnostics,
  type HttpDiagnostics,
  type Reading,
} from "./source-readings";

// Turns the source of an automatic KPI into a number: checks, one native call or connector
// fetch, one fetch-log item per attempt, and the value stored as today's entry.

export interface RunResult {
  kpiId: string;
  kpiName: string;
  value?: number;
  error?: string;
  skipped?: true;
}

type Kpi = KpiDefinition;
const now = () => performance.now();
const t = (key: string, options?: Record<string, unknown>) => i18n.t(key, options);
const isBlank = (text: unknown) => typeof text !== "string" || text === "";

/** Writes a failed item without diagnostics; its write failure reaches the caller. */
export async function logRunFailure(
  kpi: Kpi,
  source: LoggedSource,
  error: string,
  started: number,
): Promise<RunResult> {
  await appendFetchLog(buildFetchLogItem(kpi, source, { kind: "failed", error }, now() - started));
  return { kpiId: kpi.id, kpiName: kpi.name, error };
}

export async function logRunSkipped(
  kpi: Kpi,
  source: LoggedSource,
  error: string,
  started: number,
): Promise<RunResult> {
  await appendFetchLog(buildFetchLogItem(kpi, source, { kind: "skipped", error }, now() - started));
  return { kpiId: kpi.id, kpiName: kpi.name, error, skipped: true };
}

/** Results that come with no log item: a manual KPI's. */
const unlogged = new WeakSet<RunResult>();

function manualResult(kpi: Kpi): RunResult {
  const result = { kpiId: kpi.id, kpiName: kpi.name, error: t("errors:manualKPI") };
  unlogged.add(result);
  return result;
}

/** What a source's call gave: a reading with the diagnostics of the answer. */
interface Answer {
  reading: Reading;
  diagnostics: Diagnostics;
  durationMs: number;
}

/** The KPI as stored now, for the name its log item carries; the given copy if it is gone. */
async function restated(kpi: Kpi): Promise<Kpi> {
  try {
    return (await readKpiDefinitions()).find((stored) => stored.id === kpi.id) ?? kpi;
  } catch {
    return kpi;
  }
}

/**
 * Logs an answered run. A value is stored before its success item is written, so the log
 * never reports a value that is not on disk; any failure on the way is logged in its place.
 * The item and the result carry the KPI's name as stored when the value is (a rename during
 * the call counts).
 */
async function finishAnswered(kpi: Kpi, source: LoggedSource, answer: Answer, started: number) {
  const { reading, diagnostics, durationMs } = answer;
  let outcome: RunOutcome;
  let named: Kpi;
  if (reading.value !== undefined) {
    try {
      const stored = await recordFetchedValue(kpi, reading.value);
      if (!stored) return logRunSkipped(kpi, source, t("errors:kpiDeletedDuringRun"), started);
      named = stored;
    } catch (failure) {
      return logRunFailure(await restated(kpi), source, errorText(failure), started);
    }
    outcome = { kind: "fetched", value: reading.value };
  } else {
    named = await restated(kpi);
    outcome = { kind: "failed", error: reading.error };
  }
  try {
    await appendFetchLog(buildFetchLogItem(named, source, outcome, durationMs, diagnostics));
  } catch (failure) {
    return logRunFailure(named, source, errorText(failure), started);
  }
  const result: RunResult = { kpiId: named.id, kpiName: named.name };
  if (outcome.kind === "fetched") result.value = outcome.value;
  else result.error = reading.error;
  return result;
}

/** Runs the source's call; a failure of the call is logged without diagnostics. */
async function answered(
  kpi: Kpi,
  source: LoggedSource,
  started: number,
  call: () => Promise<Answer>,
): Promise<RunResult> {
  let answer: Answer;
  try {
    answer = await call();
  } catch (failure) {
    return logRunFailure(kpi, source, errorText(failure), started);
  }
  return finishAnswered(kpi, source, answer, started);
}

async function runShell(kpi: Kpi, started: number): Promise<RunResult> {
  const command = kpi.command;
  if (isBlank(command)) return logRunFailure(kpi, "bash", t("errors:noCommandConfigured"), started);
  if (isBlank(kpi.commandApprovedHash)) {
    return logRunSkipped(kpi, "bash", t("errors:notApproved"), started);
  }
  if ((await sha256Hex(command as string)) !== kpi.commandApprovedHash) {
    return logRunFailure(kpi, "bash", t("errors:commandChanged"), started);
  }
  if (!(await supportsAutomation())) {
    return logRunFailure(kpi, "bash", t("errors:shellOnlyMac"), started);
  }
  return answered(kpi, "bash", started, async () => {
    const output = await callShellCommand(command as string);
    const durationMs = now() - started;
    return {
      reading: readShellValue(output),
      diagnostics: shellDiagnostics(output, OUTPUT_LIMIT),
      durationMs,
    };
  });
}

async function runHttp(kpi: Kpi, started: number): Promise<RunResult> {
  const { httpUrl, httpJsonPath, httpHeaders } = kpi;
  if (isBlank(httpUrl) || isBlank(httpJsonPath)) {
    return logRunFailure(kpi, "http", t("errors:urlOrJsonPathMissing"), started);
  }
  if (isBlank(kpi.commandApprovedHash)) {
    return logRunSkipped(kpi, "http", t("errors:httpNotApproved"), started);
  }
  const headers = normaliseHttpHeaders(httpHeaders);
  if (headers === null) {
    return logRunSkipped(kpi, "http", t("errors:httpHeadersInvalid"), started);
  }
  const fingerprint = httpApprovalFingerprint(httpUrl as string, headers, httpJsonPath as string);
  if ((await sha256Hex(fingerprint)) !== kpi.commandApprovedHash) {
    return logRunFailure(kpi, "http", t("errors:httpChanged"), started);
  }
  return answered(kpi, "http", started, async () => {
    const response = await callHttpGet(httpUrl as string, headers);
    const durationMs = now() - started;
    return {
      reading: readHttpValue(response, httpJsonPath as string, () =>
        t("errors:jsonPathResultNotNumeric"),
      ),
      diagnostics: httpDiagnostics(response),
      durationMs,
    };
  });
}

function connectorDiagnostics(result: FetchMetricResult): HttpDiagnostics {
  return {
    httpStatus: result.httpStatus,
    body: result.bodySnippet,
    effectiveUrl: result.effectiveUrl,
    effectiveMethod: result.effectiveMethod ?? "GET",
  };
}

async function runConnector(kpi: Kpi, started: number): Promise<RunResult> {
  const { connectorMetricId, connectionId } = kpi;
  if (isBlank(connectorMetricId) || isBlank(connectionId)) {
    return logRunFailure(kpi, "connector", t("errors:connectorMisconfigured"), started);
  }
  if (!(await getConnection(connectionId as string))) {
    return logRunFailure(kpi, "connector", t("errors:connectionMissing"), started);
  }
  return answered(kpi, "connector", started, async () => {
    const result = await fetchConnectorMetric({
      connectorMetricId: connectorMetricId as string,
      connectionId: connectionId as string,
    });
    const durationMs = now() - started;
    const reading: Reading =
      result.ok && typeof result.value === "number" && Number.isFinite(result.value)
        ? { value: result.value }
        : { error: result.error || "Unknown connector error" };
    return { reading, diagnostics: connectorDiagnostics(result), durationMs };
  });
}

/**
 * One attempt of the KPI as stored when the attempt starts: checks, the call, the value
 * stored, one fetch-log item. `kpi` only names the KPI: a copy held by a page or a batch may
 * predate an edit that dropped the approval, so the definition is read afresh under the run
 * lock and approved against that. A manual KPI writes nothing. Only a failure to write the
 * log escapes. A logged attempt serves the KPI's schedule up to `servedAt`: the moment it was
 * asked for, or the scheduler's tick.
 */
export async function runKpiSource(kpi: Kpi, servedAt: Date = new Date()): Promise<RunResult> {
  const asked = kpi.source;
  if (asked === "manual") return manualResult(kpi);
  return withKpiRunLock(kpi.id, async () => {
    const result = await attempt(kpi, asked);
    if (unlogged.has(result)) return result;
    try {
      await markScheduleServed(kpi.id, servedAt);
    } catch (failure) {
      // The run and its item stand; the schedule then counts from the older mark.
      console.error("[runner] Could not record the run for the schedule:", failure);
    }
    return result;
  });
}

async function attempt(kpi: Kpi, asked: LoggedSource): Promise<RunResult> {
  const started = now();
  let stored: Kpi | undefined;
  try {
    stored = await findKpiDefinition(kpi.id);
  } catch (failure) {
    return logRunFailure(kpi, asked, errorText(failure), started);
  }
  if (!stored) return logRunSkipped(kpi, asked, t("errors:kpiDeletedDuringRun"), started);
  switch (stored.source) {
    case "manual":
      return manualResult(stored);
    case "bash":
      return runShell(stored, started);
    case "http":
      return runHttp(stored, started);
    case "connector":
      return runConnector(stored, started);
    default:
      // Logged, so a scheduled KPI with a source this version does not know moves on
      // to its next occurrence instead of coming due at every tick.
      return logRunFailure(
        stored,
        String(stored.source) as LoggedSource,
        t("errors:unknownSource"),
        started,
      );
  }
}

/**
 * Strictly one after another, each serving the schedule up to the batch's instant; a failure
 * that escapes ends the batch.
 */
export async function runSequentially(
  kpis: readonly Kpi[],
  servedAt: Date = new Date(),
): Promise<RunResult[]> {
  const results: RunResult[] = [];
  for (const kpi of kpis) results.push(await runKpiSource(kpi, servedAt));
  return results;
}

export async function runAllAutoKpis(): Promise<RunResult[]> {
  const servedAt = new Date();
  const kpis = await readKpiDefinitions();
  return runSequentially(
    kpis.filter((kpi) => kpi.source !== "manual"),
    servedAt,
  );
}

/** The given automatic KPIs, in the order of the definitions file. */
export async function runAutoKpis(
  ids: readonly string[],
  servedAt: Date = new Date(),
): Promise<RunResult[]> {
  if (ids.length === 0) return [];
  const wanted = new Set(ids);
  const kpis = await readKpiDefinitions();
  return runSequentially(
    kpis.filter((kpi) => kpi.source !== "manual" && wanted.has(kpi.id)),
    servedAt,
  );
}

/** Runs one KPI, announces a stored value, and returns the KPI's newest log item. */
export async function runKpiNow(kpi: Kpi): Promise<FetchLogItem | null> {
  const result = await runKpiSource(kpi);
  if (result.value !== undefined) notifyDataChanged();
  const log = await readFetchLog();
  return log.find((item) => item?.kpiId === kpi.id) ?? null;
}
