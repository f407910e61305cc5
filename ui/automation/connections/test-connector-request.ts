import { extractMetricValue, type FetchMetricResult } from "../connectors/engine";
import { renderRequestTemplate } from "../connectors/render-request";
import { sendConnectorRequest } from "../connectors/send-request";
import type { MetricDefinition } from "../connectors/types";

// The wizard's own request, made with a secret that is not stored yet. Never rejects.

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export async function testConnectorRequest(
  metric: MetricDefinition,
  parameters: Record<string, string>,
  secret: string,
  headerName?: string,
): Promise<FetchMetricResult> {
  const { url, body } = renderRequestTemplate(metric, parameters);
  const auth = headerName
    ? { name: headerName, value: secret }
    : { name: "Authorization", value: `Bearer ${secret}` };
  let response;
  try {
    response = await sendConnectorRequest(metric.template, url, body, auth);
  } catch (error) {
    return { ok: false, error: errorText(error) };
  }
  const seen = { httpStatus: response.status, effectiveUrl: response.effectiveUrl };
  const text = typeof response.body === "string" ? response.body : "";
  if (!(response.status >= 200 && response.status < 300)) {
    return { ok: false, error: `HTTP ${response.status}: ${text.slice(0, 400)}`, ...seen };
  }
  let answer: unknown;
  try {
    answer = JSON.parse(text);
  } catch (error) {
    return { ok: false, error: `Response was not valid JSON: ${errorText(error)}`, ...seen };
  }
  const extracted = extractMetricValue(answer, metric.template);
  return extracted.ok
    ? { ok: true, value: extracted.value, ...seen }
    : { ok: false, error: extracted.error, ...seen };
}
