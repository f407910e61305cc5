// Stand-in until the connector engine lands; the lead replaces it with the real one on merge.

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

export async function fetchConnectorMetric(_input: {
  connectorMetricId: string;
  connectionId: string;
}): Promise<FetchMetricResult> {
  return { ok: false, error: "Connector fetching is not available yet" };
}
