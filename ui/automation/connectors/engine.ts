// Stand-in for the connector engine until the real one lands; it fetches nothing.

export interface FetchMetricResult {
  ok: boolean;
  value?: number;
  error?: string;
  httpStatus?: number;
  effectiveUrl?: string;
  effectiveMethod?: string;
  effectiveBody?: string;
  bodySnippet?: string;
}

export async function fetchConnectorMetric(request: {
  connectorMetricId: string;
  connectionId: string;
}): Promise<FetchMetricResult> {
  return { ok: false, error: `Invalid metric id: ${request.connectorMetricId}` };
}
