// Records kept in the workspace and settings files. Keys of a record are written in the
// order given here; a key whose value is absent is left out of the file.

export type KpiSource = "manual" | "bash" | "http" | "connector";
export type KpiStatus = "on-track" | "at-risk" | "off-track" | "broken";
export type ProjectStatus = "active" | "on-hold" | "completed";
export type KpiPeriod = "year" | "quarter" | "month" | "custom";
export type KpiDirection = "up" | "down";
export type MetricKind = "cumulative" | "snapshot";
export type LanguageSetting = "auto" | "de" | "en";
export type ThemeSetting = "system" | "light" | "dark";
export type AutoExportFormat = "json" | "csv" | "both";
export type CredentialType = "google-service-account" | "bearer-token" | "header-api-key";

/** config.json. Every key is optional; readers apply their own defaults. */
export interface AppConfig {
  version?: string;
  firstLaunchAt?: string;
  dataDirectory?: string;
  language?: LanguageSetting;
  theme?: ThemeSetting;
  crashReportingConsent?: boolean;
  onboardingCompleted?: boolean;
  tourCompleted?: boolean;
  dismissedHints?: string[];
  collapsedDashboardGroups?: string[];
  autoExportEnabled?: boolean;
  autoExportTime?: string;
  autoExportFormat?: AutoExportFormat;
  autoExportDirectory?: string;
  lastAutoExportAt?: string;
  lastAutoExportDate?: string;
  lastAutoExportError?: string;
}

export interface Connection {
  id: string;
  name: string;
  connectorId: string;
  createdAt: string;
  parameters: Record<string, string>;
  credentialRef: string;
  lastValidatedAt?: string;
  lastValidationError?: string;
}

export type CredentialRecord =
  | { type: "google-service-account"; keyJson: string }
  | { type: "bearer-token" | "header-api-key"; token: string };

export interface Project {
  id: string;
  name: string;
  description: string;
  status: ProjectStatus;
  createdAt: string;
}

export interface KpiDefinition {
  id: string;
  projectId: string | null;
  name: string;
  unit: string;
  target: number;
  direction: KpiDirection;
  period: KpiPeriod;
  periodStart?: string;
  periodEnd?: string;
  metricKind: MetricKind;
  source: KpiSource;
  command?: string;
  cronSchedule?: string;
  httpUrl?: string;
  httpHeaders?: Record<string, string>;
  httpJsonPath?: string;
  connectorMetricId?: string;
  connectionId?: string;
  commandApprovedHash?: string;
  commandApprovedAt?: string;
  createdAt: string;
}

/** One recorded value; its calendar day is the first part of its file name. */
export interface Entry {
  kpiId: string;
  value: number;
  createdAt: string;
}

export interface Alert {
  id: string;
  kpiId: string;
  kpiName: string;
  previousStatus: KpiStatus;
  newStatus: KpiStatus;
  value: number;
  timestamp: string;
  dismissed: boolean;
}

/** One automatic run. The runner owns its keys; the store keeps items as they come. */
export interface FetchLogItem {
  id: string;
  kpiId: string;
  kpiName: string;
  source: Exclude<KpiSource, "manual">;
  success: boolean;
  skipped?: true;
  value?: number;
  error?: string;
  stdout?: string;
  stderr?: string;
  exitCode?: number;
  effectiveCommand?: string;
  effectiveShell?: string;
  httpStatus?: number;
  body?: string;
  effectiveUrl?: string;
  effectiveMethod?: string;
  durationMs: number;
  timestamp: string;
}

export interface ReminderSettings {
  enabled: boolean;
  time: string;
  onlyIfMissing: boolean;
}

export interface HistoryPoint {
  date: string;
  value: number;
}
