import { notifyDataChanged } from "./data-events";
import {
  deleteEntriesForKpi,
  deleteEntriesForKpiOnDate,
  findPreviousValue,
  readLatestEntriesForDate,
  writeEntry,
} from "./entry-files";
import { generateId } from "./generate-id";
import { applyKpiPatch, type KpiPatch } from "./kpi-patch";
import { rateKpi } from "./kpi-status";
import type {
  Alert,
  HistoryPoint,
  KpiDefinition,
  KpiDirection,
  KpiPeriod,
  KpiSource,
  MetricKind,
  Project,
  ProjectStatus,
  ReminderSettings,
} from "./types";
import {
  ALERTS_FILE,
  KPI_DEFINITIONS_FILE,
  PROJECTS_FILE,
  prependAlert,
  readAlerts,
  readKpiDefinitions,
  readProjects,
  withFileQueue,
  writeAlerts,
  writeKpiDefinitions,
  writeProjects,
  writeReminderSettings,
} from "./workspace-files";

// Every change a user makes to the workspace. Each operation finishes its writes, then
// announces the change; one that fails stops where it is and announces nothing. Each
// read-change-write of a list file runs in that file's queue.

export type { KpiPatch } from "./kpi-patch";

export type ProjectPatch = Partial<Pick<Project, "name" | "description" | "status">>;

const ID_LENGTH = 10;
const newId = () => generateId(ID_LENGTH);
const now = () => new Date().toISOString();

/**
 * Stores a value for a day. A change of rating to at-risk or off-track against the KPI's
 * previous value (that day's latest, else the last earlier day's) raises an alert first.
 */
export async function recordEntry(kpiId: string, date: string, value: number): Promise<void> {
  const kpi = (await readKpiDefinitions()).find((candidate) => candidate.id === kpiId);
  if (kpi) {
    const sameDay = (await readLatestEntriesForDate(date)).find((e) => e.kpiId === kpiId);
    const previous: HistoryPoint | null = sameDay
      ? { date, value: sameDay.value }
      : await findPreviousValue(kpiId, date);
    const previousStatus =
      previous?.value == null ? null : rateKpi(kpi, previous.value, previous.date);
    const newStatus = rateKpi(kpi, value, date);
    if (previousStatus && newStatus !== previousStatus && newStatus !== "on-track") {
      await prependAlert({
        id: newId(),
        kpiId,
        kpiName: kpi.name,
        previousStatus,
        newStatus,
        value,
        timestamp: now(),
        dismissed: false,
      });
    }
  }
  await writeEntry(date, { kpiId, value, createdAt: now() });
  notifyDataChanged();
}

export async function deleteEntry(kpiId: string, date: string): Promise<void> {
  await deleteEntriesForKpiOnDate(kpiId, date);
  notifyDataChanged();
}

export async function createProject(
  name: string,
  description: string,
  status: ProjectStatus = "active",
): Promise<string> {
  const id = newId();
  await withFileQueue(PROJECTS_FILE, async () => {
    const projects = await readProjects();
    await writeProjects([...projects, { id, name, description, status, createdAt: now() }]);
  });
  notifyDataChanged();
  return id;
}

export async function updateProject(id: string, patch: ProjectPatch): Promise<void> {
  const changed = await withFileQueue(PROJECTS_FILE, async () => {
    const projects = await readProjects();
    const index = projects.findIndex((project) => project.id === id);
    if (index < 0) return false;
    const updated = { ...projects[index] };
    for (const key of ["name", "description", "status"] as const) {
      if (patch[key] !== undefined) Object.assign(updated, { [key]: patch[key] });
    }
    projects[index] = updated;
    await writeProjects(projects);
    return true;
  });
  if (changed) notifyDataChanged();
}

/** Removes the project with its KPIs and their values; their alerts and log items stay. */
export async function deleteProject(projectId: string): Promise<void> {
  await withFileQueue(KPI_DEFINITIONS_FILE, async () => {
    const kpis = await readKpiDefinitions();
    const owned = kpis.filter((kpi) => kpi.projectId === projectId);
    for (const kpi of owned) await deleteEntriesForKpi(kpi.id);
    await writeKpiDefinitions(kpis.filter((kpi) => kpi.projectId !== projectId));
  });
  await withFileQueue(PROJECTS_FILE, async () => {
    const projects = await readProjects();
    await writeProjects(projects.filter((project) => project.id !== projectId));
  });
  notifyDataChanged();
}

/**
 * Stores a new KPI with only the fields of its source. Values are taken as given: callers
 * trim texts and check the target.
 */
export async function createKpi(
  name: string,
  unit: string,
  target: number,
  direction: KpiDirection,
  projectId: string | null,
  source: KpiSource = "manual",
  command?: string,
  cronSchedule?: string,
  period: KpiPeriod = "year",
  periodStart?: string,
  periodEnd?: string,
  approvedHash?: string,
  httpUrl?: string,
  httpHeaders?: Record<string, string>,
  httpJsonPath?: string,
  metricKind: MetricKind = "cumulative",
  connectorMetricId?: string,
  connectionId?: string,
): Promise<string> {
  const id = newId();
  const at = now();
  // Keys are added in the order the file keeps them; one without a value is left out.
  const kpi: Record<string, unknown> = { id, projectId, name, unit, target, direction, period };
  const put = (key: keyof KpiDefinition, value: unknown) => {
    if (value != null) kpi[key] = value;
  };
  if (period === "custom") {
    put("periodStart", periodStart);
    put("periodEnd", periodEnd);
  }
  Object.assign(kpi, { metricKind, source });
  if (source === "bash") put("command", command);
  if (source !== "manual") put("cronSchedule", cronSchedule);
  if (source === "http") {
    put("httpUrl", httpUrl);
    put("httpHeaders", httpHeaders);
    put("httpJsonPath", httpJsonPath);
  }
  if (source === "connector") {
    put("connectorMetricId", connectorMetricId);
    put("connectionId", connectionId);
  }
  if (source !== "manual") {
    put("commandApprovedHash", approvedHash);
    if (approvedHash) put("commandApprovedAt", at);
  }
  kpi.createdAt = at;
  await withFileQueue(KPI_DEFINITIONS_FILE, async () => {
    const kpis = await readKpiDefinitions();
    await writeKpiDefinitions([...kpis, kpi as unknown as KpiDefinition]);
  });
  notifyDataChanged();
  return id;
}

export async function updateKpi(id: string, patch: KpiPatch): Promise<void> {
  const changed = await withFileQueue(KPI_DEFINITIONS_FILE, async () => {
    const kpis = await readKpiDefinitions();
    const index = kpis.findIndex((kpi) => kpi.id === id);
    if (index < 0) return false;
    kpis[index] = applyKpiPatch(kpis[index], patch, now());
    await writeKpiDefinitions(kpis);
    return true;
  });
  if (changed) notifyDataChanged();
}

/** "Revenue (Copy)", then "Revenue (Copy 2)", "Revenue (Copy 3)"… until the name is free. */
function copyName(name: string, suffix: string, taken: ReadonlySet<string>): string {
  let candidate = name + suffix;
  for (let counter = 2; taken.has(candidate); counter += 1) {
    candidate = `${name}${suffix.slice(0, -1)} ${counter})`;
  }
  return candidate;
}

/**
 * Copies a KPI without its values and without its approval: a shell or HTTP copy must be
 * approved again before it runs. Null when no KPI has the id.
 */
export async function duplicateKpi(id: string, suffix = " (Copy)"): Promise<string | null> {
  const copyId = await withFileQueue(KPI_DEFINITIONS_FILE, async () => {
    const kpis = await readKpiDefinitions();
    const original = kpis.find((kpi) => kpi.id === id);
    if (!original) return null;
    const name = copyName(original.name, suffix, new Set(kpis.map((kpi) => kpi.name)));
    const copy: KpiDefinition = { ...original, id: newId(), name, createdAt: now() };
    delete copy.commandApprovedHash;
    delete copy.commandApprovedAt;
    await writeKpiDefinitions([...kpis, copy]);
    return copy.id;
  });
  if (copyId !== null) notifyDataChanged();
  return copyId;
}

/** Removes the KPI and its values; its alerts and log items stay. */
export async function deleteKpi(id: string): Promise<void> {
  await deleteEntriesForKpi(id);
  await withFileQueue(KPI_DEFINITIONS_FILE, async () => {
    const kpis = await readKpiDefinitions();
    await writeKpiDefinitions(kpis.filter((kpi) => kpi.id !== id));
  });
  notifyDataChanged();
}

export async function dismissAlert(alertId: string): Promise<void> {
  const changed = await withFileQueue(ALERTS_FILE, async () => {
    const alerts = await readAlerts();
    const index = alerts.findIndex((alert) => alert.id === alertId);
    if (index < 0) return false;
    alerts[index] = { ...alerts[index], dismissed: true };
    await writeAlerts(alerts);
    return true;
  });
  if (changed) notifyDataChanged();
}

export async function dismissAllAlerts(): Promise<void> {
  await withFileQueue(ALERTS_FILE, async () => {
    const alerts = await readAlerts();
    await writeAlerts(alerts.map((alert): Alert => ({ ...alert, dismissed: true })));
  });
  notifyDataChanged();
}

export async function saveReminderSettings(settings: ReminderSettings): Promise<void> {
  await writeReminderSettings(settings);
  notifyDataChanged();
}
