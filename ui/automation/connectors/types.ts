import type { KpiDirection, KpiPeriod, MetricKind } from "../../store/types";

// The shapes of the connector catalogue. Every record is constant data; callers only read it.

export type ConnectorCategory = "analytics" | "revenue" | "marketing" | "development" | "other";
export type ConnectorAuthType =
  "google-service-account" | "bearer-token" | "header-api-key" | "none";
export type MetricTransform = "percentage" | "seconds-to-minutes" | "cents-to-currency" | "none";

export interface ConnectorAuth {
  type: ConnectorAuthType;
  /** Service accounts: the OAuth scope of the minted token. */
  scope?: string;
  /** Token types: the token field's placeholder. */
  placeholder?: string;
  /** header-api-key: the header that carries the token. */
  headerName?: string;
}

/** Nothing when acceptable, else one validation code. */
export type ParameterValidator = (text: string) => string | undefined;

export interface ConnectorParameter {
  key: string;
  labelKey: string;
  placeholder: string;
  helpKey: string;
  type: "text";
  required: boolean;
  validator: ParameterValidator;
}

export interface SetupStep {
  titleKey: string;
  bodyKey: string;
  linkUrl?: string;
  linkLabelKey?: string;
}

export interface RequestTemplate {
  method: "GET" | "POST";
  url: string;
  body?: string;
  headers?: Record<string, string>;
  jsonPath: string;
  transform?: MetricTransform;
  aggregate?: "sum";
  aggregateField?: string;
}

export interface MetricDefaults {
  metricKind: MetricKind;
  direction: KpiDirection;
  unit: string;
  cronSchedule: string;
  suggestedNameKey: string;
  period: KpiPeriod;
}

export interface MetricDefinition {
  id: string;
  nameKey: string;
  descriptionKey: string;
  template: RequestTemplate;
  defaults: MetricDefaults;
}

export interface ConnectorDefinition {
  id: string;
  nameKey: string;
  descriptionKey: string;
  category: ConnectorCategory;
  iconKey: string;
  docsUrl: string;
  auth: ConnectorAuth;
  parameters: ConnectorParameter[];
  setupGuide: SetupStep[];
  metrics: MetricDefinition[];
}
