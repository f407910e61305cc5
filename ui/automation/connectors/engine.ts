import { i18n } from "../../i18n/i18n";
import { getConnection, ownsCredentialAccount } from "../../store/connection-store";
import { buildAuthHeader } from "./auth-header";
import { getConnector, getConnectorMetric, parseConnectorMetricId } from "./catalogue";
import { extractMetricValue } from "./extract-value";
import { describeHttpError } from "./http-errors";
import { renderRequestTemplate } from "./render-request";
import { sendConnectorRequest, serviceUrl } from "./send-request";
import { isPathStep } from "./validators";

// One connector fetch: catalogue, connection, credential, request, number. Failures come
// back as results; only a failing credential store or a connection without parameters
// make the call itself fail.

export { extractMetricValue };

export interface FetchMetricResult {
  ok: boolean;
  value?: number;
  error?: string;
  httpStatus?: number;
  effectiveUrl?: string;
  effectiveMethod?: string;
  bodySnippet?: string;
}

const SNIPPET_LENGTH = 4096;

const failure = (error: string): FetchMetricResult => ({ ok: false, error });

export async function fetchConnectorMetric({
  connectorMetricId,
  connectionId,
}: {
  connectorMetricId: string;
  connectionId: string;
}): Promise<FetchMetricResult> {
  const parsed =
    typeof connectorMetricId === "string" ? parseConnectorMetricId(connectorMetricId) : undefined;
  if (!parsed) return failure(`Invalid metric id: ${String(connectorMetricId)}`);
  const connector = getConnector(parsed.connectorId);
  if (!connector) return failure(`Connector "${parsed.connectorId}" not found in registry`);
  const metric = getConnectorMetric(connector.id, parsed.metricId);
  if (!metric) {
    return failure(`Metric "${parsed.metricId}" not found in connector "${connector.id}"`);
  }

  const connection = await getConnection(connectionId);
  if (!connection) return failure(i18n.t("errors:connectionMissing"));
  // A credential is only ever sent to its own connector's service.
  if (connection.connectorId !== connector.id) {
    return failure(
      `Connection belongs to connector "${connection.connectorId}", not "${connector.id}"`,
    );
  }

  if (!ownsCredentialAccount(connection)) {
    return failure(i18n.t("errors:credentialAccountMismatch"));
  }

  const auth = await buildAuthHeader(connector, connection);
  if (!auth.ok) return failure(auth.error);

  const parameters: unknown = connection.parameters;
  if (parameters === null || typeof parameters !== "object" || Array.isArray(parameters)) {
    throw new Error(`Connection "${connection.id}" has no parameters object`);
  }
  for (const [key, value] of Object.entries(parameters)) {
    if (typeof value === "string" && isPathStep(value)) {
      return failure(i18n.t("errors:connectorParameterPathStep", { key, value: value.trim() }));
    }
  }
  const { url, body } = renderRequestTemplate(metric, parameters as Record<string, unknown>);
  const effectiveUrl = serviceUrl(url);
  const effectiveMethod = metric.template.method;

  let response;
  try {
    response = await sendConnectorRequest(metric.template, url, body, auth.header);
  } catch (error) {
    return {
      ok: false,
      error: error instanceof Error ? error.message : String(error),
      effectiveUrl,
      effectiveMethod,
    };
  }
  const responseBody = typeof response?.body === "string" ? response.body : "";
  const seen = {
    httpStatus: response.status,
    effectiveUrl,
    effectiveMethod,
    bodySnippet: responseBody.slice(0, SNIPPET_LENGTH),
  };
  if (!(response.status >= 200 && response.status < 300)) {
    return { ok: false, error: describeHttpError(response.status, responseBody), ...seen };
  }
  let answer: unknown;
  try {
    answer = JSON.parse(responseBody);
  } catch (error) {
    return { ok: false, error: `Response was not valid JSON: ${parserMessage(error)}`, ...seen };
  }
  const extracted = extractMetricValue(answer, metric.template);
  return extracted.ok
    ? { ok: true, value: extracted.value, ...seen }
    : { ok: false, error: extracted.error, ...seen };
}

export function parserMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
