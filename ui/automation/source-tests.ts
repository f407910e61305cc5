import { i18n } from "../i18n/i18n";
import { supportsAutomation } from "../shell/platform";
import { generateId } from "../store/generate-id";
import type { FetchLogItem } from "../store/types";
import { callHttpGet, callShellCommand, errorText } from "./source-calls";
import {
  httpDiagnostics,
  readHttpValue,
  readShellValue,
  shellDiagnostics,
  type Reading,
} from "./source-readings";

// "Run test" of the KPI editor: one attempt exactly as a run makes it, without the approval
// check, without a log item and without storing anything.

/** The outcome of one test, shown by `FetchResultPanel` and never written. */
export type TestEntry = Omit<FetchLogItem, "skipped">;

export function makeTestEntry(fields: Partial<TestEntry> = {}): TestEntry {
  return {
    id: "test",
    kpiId: "test",
    kpiName: "",
    source: "connector",
    success: false,
    durationMs: 0,
    timestamp: new Date().toISOString(),
    ...fields,
  };
}

const elapsed = (started: number) => Math.max(0, Math.round(performance.now() - started));

function startEntry(id: string, name: string, source: "bash" | "http") {
  return {
    started: performance.now(),
    entry: makeTestEntry({ id: generateId(10), kpiId: id, kpiName: name, source }),
  };
}

function withReading(entry: TestEntry, reading: Reading, extra: object, durationMs: number) {
  const outcome = reading.value !== undefined ? { value: reading.value } : { error: reading.error };
  return { ...entry, success: reading.value !== undefined, ...outcome, ...extra, durationMs };
}

export async function testShellSource(source: {
  id: string;
  name: string;
  command: string;
}): Promise<TestEntry> {
  const { started, entry } = startEntry(source.id, source.name, "bash");
  if (!(await supportsAutomation())) {
    return { ...entry, error: i18n.t("errors:shellOnlyMac"), durationMs: elapsed(started) };
  }
  try {
    const output = await callShellCommand(source.command);
    const durationMs = elapsed(started);
    return withReading(entry, readShellValue(output), shellDiagnostics(output), durationMs);
  } catch (failure) {
    return { ...entry, error: errorText(failure), durationMs: elapsed(started) };
  }
}

const RESOLVED_PREVIEW = 100;

/** Tells a path that reached nothing from one that reached something not numeric. */
function describePathResult(path: string) {
  return (resolved: unknown) =>
    resolved === undefined
      ? i18n.t("errors:jsonPathMiss", { path })
      : i18n.t("errors:resolvedNotNumeric", {
          value: JSON.stringify(resolved).slice(0, RESOLVED_PREVIEW),
        });
}

export async function testHttpSource(source: {
  id: string;
  name: string;
  httpUrl: string;
  httpHeaders?: Record<string, string>;
  httpJsonPath: string;
}): Promise<TestEntry> {
  const { started, entry } = startEntry(source.id, source.name, "http");
  try {
    const response = await callHttpGet(source.httpUrl, source.httpHeaders ?? {});
    const durationMs = elapsed(started);
    const reading = readHttpValue(
      response,
      source.httpJsonPath,
      describePathResult(source.httpJsonPath),
    );
    return withReading(entry, reading, httpDiagnostics(response), durationMs);
  } catch (failure) {
    return { ...entry, error: errorText(failure), durationMs: elapsed(started) };
  }
}
