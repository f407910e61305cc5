import type { FetchMetricResult } from "../connectors/engine";
import { makeTestEntry, type TestEntry } from "../source-tests";

/** The result panel's entry for a connection test. */
export function connectorTestEntry(result: FetchMetricResult, durationMs: number): TestEntry {
  return makeTestEntry({
    source: "connector",
    success: result.ok,
    value: result.value,
    error: result.error,
    httpStatus: result.httpStatus,
    effectiveUrl: result.effectiveUrl,
    ...(result.bodySnippet !== undefined ? { body: result.bodySnippet } : {}),
    durationMs,
  });
}
