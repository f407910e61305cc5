import { fetchConnectorMetric } from "../../automation/connectors/engine";
import { testHttpSource, testShellSource, type TestEntry } from "../../automation/source-tests";
import { rowsToHeaders } from "./header-rows";
import type { KpiForm } from "./kpi-form";

/** Runs the form's automatic source once, as a run would, without approval or logging. */
export async function runSourceTest(form: KpiForm, kpiId: string): Promise<TestEntry> {
  const name = form.name === "" ? "Test" : form.name;
  if (form.source === "bash") return testShellSource({ id: kpiId, name, command: form.command });
  if (form.source === "http") {
    return testHttpSource({
      id: kpiId,
      name,
      httpUrl: form.httpUrl,
      httpHeaders: rowsToHeaders(form.headerRows),
      httpJsonPath: form.httpJsonPath,
    });
  }
  const started = performance.now();
  const result = await fetchConnectorMetric({
    connectorMetricId: form.connectorMetricId,
    connectionId: form.connectionId,
  });
  return {
    id: "test",
    kpiId,
    kpiName: name,
    source: "connector",
    success: result.ok,
    value: result.value,
    error: result.error,
    httpStatus: result.httpStatus,
    body: result.bodySnippet,
    effectiveUrl: result.effectiveUrl,
    effectiveMethod: result.effectiveMethod ?? "GET",
    durationMs: Math.round(performance.now() - started),
    timestamp: new Date().toISOString(),
  };
}
