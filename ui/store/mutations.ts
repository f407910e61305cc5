import { dayKeyOf, todayKey } from "./calendar-days";
import { notifyDataChanged } from "./data-events";
import {
  deleteEntriesForKpi,
  deleteEntriesForKpiOnDate,
  findPreviousValue,
  pickLatestPerKpi,
  readKpiEntriesOfDay,
  writeEntry,
} from "./entry-files";
import { generateId } from "./generate-id";
import { applyKpiPatch, type KpiPatch } from "./kpi-patch";
import { rateKpi } from "./kpi-status";
import { withKpiValuesLock, withKpiValuesLocks } from "./kpi-values-lock";
import { MissingRecordError } from "./missing-record";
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
  findKpiDefinition,
  KPI_DEFINITIONS_FILE,
  PROJECTS_FILE,
  prependAlert,
  readKpiDefinitions,
  updateAlerts,
  updateKpiDefinitions,
  updateProjects,
  withFileQueue,
  writeReminderSettings,
} from "./workspace-files";
import { UNCHANGED } from "./json-file";

// Every change a user makes to the workspace. Each operation finishes its writes, then
// announces the change; one that fails stops where it is and announces nothing. Each
// read-change-write of a list file runs in that file's queue and is applied to what the file
// holds when it is written. An edit of a project, KPI or entry that is gone fails with
// MissingRecordError.

export type { KpiPatch } from "./kpi-patch";

export type ProjectPatch = Partial<Pick<Project, "name" | "description" | "status">>;

const ID_LENGTH = 10;
const newId = () => generateId(ID_LENGTH);
const now = () => new Date().toISOString();

/** An alert when the rating worsened from the previous value's to at-risk or off-track. */
async function alertIfWorse(
  kpi: KpiDefinition,
  previous: HistoryPoint | null,
  value: number,
  date: string,
): Promise<void> {
  const previousStatus =
    previous?.value == null ? null : rateKpi(kpi, previous.value, previous.date);
  const newStatus = rateKpi(kpi, value, date);
  if (previousStatus && newStatus !== previousStatus && newStatus !== "on-track") {
    await prependAlert({
      id: newId(),
      kpiId: kpi.id,
      kpiName: kpi.name,
      previousStatus,
      newStatus,
      value,
      timestamp: now(),
      dismissed: false,
    });
  }
}

/**
 * Stores a value for a day. A change of rating to at-risk or off-track against the KPI's
 * previous value (that day's latest, else the last earlier day's) raises an alert first.
 * Calls for one KPI are stored in call order. With `editing` the day must still have a value.
 */
export async function recordEntry(
  kpiId: string,
  date: string,
  value: number,
  { editing = false }: { editing?: boolean } = {},
): Promise<void> {
  await withKpiValuesLock(kpiId, async () => {
    const kpi = await findKpiDefinition(kpiId);
    if (!kpi) throw new MissingRecordError("kpi", kpiId);
    // The KPI's own files of the day: reading every value of the day made a save of many
    // values read the day's files once per value.
    const [sameDay] = pickLatestPerKpi(await readKpiEntriesOfDay(kpiId, date));
    if (editing && !sameDay) throw new MissingRecordError("entry", `${kpiId} ${date}`);
    const previous: HistoryPoint | null = sameDay
      ? { date, value: sameDay.value }
      : await findPreviousValue(kpiId, date);
    await alertIfWorse(kpi, previous, value, date);
    await writeEntry(date, { kpiId, value, createdAt: now() });
  });
  notifyDataChanged();
}

/** The local day after today. */
function tomorrowKey(): string {
  const date = new Date();
  date.setDate(date.getDate() + 1);
  return dayKeyOf(date);
}

/**
 * An automatic run's value as today's entry, then an alert when the rating worsened. Gives
 * the KPI as stored at that moment; null, storing nothing, when the KPI no longer exists:
 * checked under the KPI's values lock, which its deletion takes too, so a deleted KPI never
 * gets a value. The caller announces the change.
 */
export function recordFetchedValue(
  kpi: KpiDefinition,
  value: number,
): Promise<KpiDefinition | null> {
  return withKpiValuesLock(kpi.id, async () => {
    const stored = await findKpiDefinition(kpi.id);
    if (!stored) return null;
    const today = todayKey();
    // The KPI's latest value before tomorrow: today's newest, else the last earlier day's.
    // Read through the KPI's own files only, so a batch does not reread every value of today.
    const previous = await findPreviousValue(kpi.id, tomorrowKey());
    await writeEntry(today, { kpiId: kpi.id, value, createdAt: now() });
    await alertIfWorse(stored, previous, value, today);
    return stored;
  });
}

export async function deleteEntry(kpiId: string, date: string): Promise<void> {
  const removed = await withKpiValuesLock(kpiId, () => deleteEntriesForKpiOnDate(kpiId, date));
  if (removed === 0) throw new MissingRecordError("entry", `${kpiId} ${date}`);
  notifyDataChanged();
}

export async function createProject(
  name: string,
  description: string,
  status: ProjectStatus = "active",
): Promise<string> {
  const id = newId();
  await withFileQueue(PROJECTS_FILE, () =>
    updateProjects((projects) => [
      ...projects,
      { id, name, description, status, createdAt: now() },
    ]),
  );
  notifyDataChanged();
  return id;
}

export async function updateProject(id: string, patch: ProjectPatch): Promise<void> {
  await withFileQueue(PROJECTS_FILE, () =>
    updateProjects((projects) => {
      const index = projects.findIndex((project) => project.id === id);
      if (index < 0) throw new MissingRecordError("project", id);
      const updated = { ...projects[index] };
      for (const key of ["name", "description", "status"] as const) {
        if (patch[key] !== undefined) Object.assign(updated, { [key]: patch[key] });
      }
      projects[index] = updated;
      return projects;
    }),
  );
  notifyDataChanged();
}

/**
 * Under the locks of `locked`, removes the project's KPIs from the definitions, then their
 * values; null once done. When the project has a KPI at the write that is not locked (one
 * moved in since the locks were chosen), changes nothing and gives the KPIs it has now.
 */
async function deleteProjectKpis(
  projectId: string,
  locked: ReadonlySet<string>,
): Promise<string[] | null> {
  return withKpiValuesLocks([...locked], async () => {
    let owned: string[] = [];
    let unlocked = false;
    await withFileQueue(KPI_DEFINITIONS_FILE, () =>
      updateKpiDefinitions((kpis) => {
        owned = kpis.filter((kpi) => kpi.projectId === projectId).map((kpi) => kpi.id);
        unlocked = owned.some((id) => !locked.has(id));
        return unlocked ? UNCHANGED : kpis.filter((kpi) => kpi.projectId !== projectId);
      }),
    );
    if (unlocked) return owned;
    for (const id of owned) await deleteEntriesForKpi(id);
    return null;
  });
}

/** Removes the project with its KPIs and their values; their alerts and log items stay. */
export async function deleteProject(projectId: string): Promise<void> {
  const read = await readKpiDefinitions();
  let owning = read.filter((kpi) => kpi.projectId === projectId).map((kpi) => kpi.id);
  for (;;) {
    const owningNow = await deleteProjectKpis(projectId, new Set(owning));
    if (owningNow === null) break;
    owning = owningNow;
  }
  await withFileQueue(PROJECTS_FILE, () =>
    updateProjects((projects) => projects.filter((project) => project.id !== projectId)),
  );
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
  await withFileQueue(KPI_DEFINITIONS_FILE, () =>
    updateKpiDefinitions((kpis) => [...kpis, kpi as unknown as KpiDefinition]),
  );
  notifyDataChanged();
  return id;
}

export async function updateKpi(id: string, patch: KpiPatch): Promise<void> {
  await withFileQueue(KPI_DEFINITIONS_FILE, () =>
    updateKpiDefinitions((kpis) => {
      const index = kpis.findIndex((kpi) => kpi.id === id);
      if (index < 0) throw new MissingRecordError("kpi", id);
      kpis[index] = applyKpiPatch(kpis[index], patch, now());
      return kpis;
    }),
  );
  notifyDataChanged();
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
  let copyId = null as string | null;
  await withFileQueue(KPI_DEFINITIONS_FILE, () =>
    updateKpiDefinitions((kpis) => {
      copyId = null;
      const original = kpis.find((kpi) => kpi.id === id);
      if (!original) return UNCHANGED;
      const name = copyName(original.name, suffix, new Set(kpis.map((kpi) => kpi.name)));
      const copy: KpiDefinition = { ...original, id: newId(), name, createdAt: now() };
      delete copy.commandApprovedHash;
      delete copy.commandApprovedAt;
      copyId = copy.id;
      return [...kpis, copy];
    }),
  );
  if (copyId !== null) notifyDataChanged();
  return copyId;
}

/** Removes the KPI and its values; its alerts and log items stay. */
export async function deleteKpi(id: string): Promise<void> {
  // Under the KPI's lock: a run's value checked against the definitions before this cannot
  // be stored after it.
  await withKpiValuesLock(id, async () => {
    await withFileQueue(KPI_DEFINITIONS_FILE, () =>
      updateKpiDefinitions((kpis) =>
        kpis.some((kpi) => kpi.id === id) ? kpis.filter((kpi) => kpi.id !== id) : UNCHANGED,
      ),
    );
    // Only once the definition is gone: a failed write leaves the KPI with all its values.
    await deleteEntriesForKpi(id);
  });
  notifyDataChanged();
}

export async function dismissAlert(alertId: string): Promise<void> {
  const changed = await withFileQueue(ALERTS_FILE, () =>
    updateAlerts((alerts) => {
      const index = alerts.findIndex((alert) => alert.id === alertId);
      if (index < 0) return UNCHANGED;
      alerts[index] = { ...alerts[index], dismissed: true };
      return alerts;
    }),
  );
  if (changed) notifyDataChanged();
}

export async function dismissAllAlerts(): Promise<void> {
  await withFileQueue(ALERTS_FILE, () =>
    updateAlerts((alerts) => alerts.map((alert): Alert => ({ ...alert, dismissed: true }))),
  );
  notifyDataChanged();
}

export async function saveReminderSettings(settings: ReminderSettings): Promise<void> {
  await writeReminderSettings(settings);
  notifyDataChanged();
}
