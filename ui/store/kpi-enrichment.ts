import { currentDataRoot, ensureDataFoldersOnce } from "./data-root";
import {
  pickLatestPerKpi,
  readKpiEntriesOfDay,
  readNewestEntryDays,
  readNewestKpiPoints,
  type NewestEntryDays,
} from "./entry-files";
import { computeTrend, rateKpi, TREND_POINTS, type Rating } from "./kpi-status";
import { LoadAhead } from "./load-ahead";
import type { Entry, HistoryPoint, KpiDefinition, KpiStatus, Project } from "./types";
import { readKpiDefinitions, readProjects } from "./workspace-files";

// What the pages show of the stored records: each KPI with its history, current value,
// rating and trend, and the projects with their counts of ratings. A KPI's history covers
// the workspace's newest entry days (days on which any KPI has a value); one load reads
// those days' files once and shares them across all of its KPIs.

export const HISTORY_DAYS = 90;

export interface EnrichedKpi extends KpiDefinition {
  currentValue: number | null;
  history: HistoryPoint[];
  status: KpiStatus;
  trend: number;
  /** Only when `status` is "broken". */
  enrichmentError?: string;
}

export interface ProjectSummary extends Project {
  kpiCount: number;
  onTrack: number;
  atRisk: number;
  offTrack: number;
}

export interface StatusChange {
  date: string;
  status: Rating;
  value: number;
}

export interface KpiWithTimeline {
  kpi: EnrichedKpi;
  timeline: StatusChange[];
}

/** Per KPI id its points over the newest entry days, oldest first. */
type Histories = Map<string, HistoryPoint[]>;
type HistorySource = () => Promise<Histories>;

/**
 * A data folder that cannot be tested or created fails the load, so its KPIs show as broken;
 * an unreadable listing or file only reads as no values.
 */
async function ensureFolders(): Promise<void> {
  await ensureDataFoldersOnce(await currentDataRoot());
}

// Loaders that share one read of the newest days share the histories made from it too; they
// go with that read.
const historiesOfRead = new WeakMap<NewestEntryDays, Histories>();

async function readHistories(n: number): Promise<Histories> {
  await ensureFolders();
  const read = await readNewestEntryDays(n);
  let histories = historiesOfRead.get(read);
  if (!histories) {
    histories = historiesOf(read);
    historiesOfRead.set(read, histories);
  }
  return histories;
}

function historiesOf({ days, byDay }: NewestEntryDays): Histories {
  const histories: Histories = new Map();
  for (const date of days) {
    for (const entry of pickLatestPerKpi(byDay.get(date) ?? [])) {
      const point = { date, value: entry.value };
      const points = histories.get(entry.kpiId);
      if (points) points.push(point);
      else histories.set(entry.kpiId, [point]);
    }
  }
  return histories;
}

/** The first caller starts the read; every KPI of the load then waits for that one read. */
function sharedHistories(n: number): HistorySource {
  let read: Promise<Histories> | null = null;
  return () => (read ??= readHistories(n));
}

/**
 * The histories of the given KPIs alone, each cut to its newest `limit` points: a page that
 * shows a few KPIs, or only their latest values, reads only their files.
 */
function ownHistories(kpiIds: readonly string[], limit = HISTORY_DAYS): HistorySource {
  let read: Promise<Histories> | null = null;
  return () =>
    (read ??= ensureFolders().then(() => readNewestKpiPoints(kpiIds, HISTORY_DAYS, limit)));
}

export async function loadKpiHistory(kpiId: string, n = HISTORY_DAYS): Promise<HistoryPoint[]> {
  return [...((await readHistories(n)).get(kpiId) ?? [])];
}

function enrichWith(kpi: KpiDefinition, histories: Histories): EnrichedKpi {
  const history = [...(histories.get(kpi.id) ?? [])];
  const currentValue = history.length > 0 ? history[history.length - 1].value : null;
  // An older last value is still rated against today's ideal.
  const status: KpiStatus = currentValue === null ? "off-track" : rateKpi(kpi, currentValue);
  const trend = computeTrend(history.map((point) => point.value));
  return { ...kpi, currentValue, history, status, trend };
}

export async function enrichKPI(kpi: KpiDefinition, n = HISTORY_DAYS): Promise<EnrichedKpi> {
  return enrichWith(kpi, await readHistories(n));
}

function messageOf(failure: unknown): string {
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" ? message : String(failure);
}

export function markKpiBroken(kpi: KpiDefinition, failure: unknown): EnrichedKpi {
  return {
    ...kpi,
    currentValue: null,
    history: [],
    status: "broken",
    trend: 0,
    enrichmentError: messageOf(failure),
  };
}

/** Never fails: a KPI that cannot be enriched comes back "broken". */
async function enrichSafelyFrom(kpi: KpiDefinition, source: HistorySource): Promise<EnrichedKpi> {
  try {
    return enrichWith(kpi, await source());
  } catch (failure) {
    console.error("[zelvanor] enrichKPI failed", kpi.id, failure);
    return markKpiBroken(kpi, failure);
  }
}

function enrichAll(kpis: KpiDefinition[], source: HistorySource): Promise<EnrichedKpi[]> {
  return Promise.all(kpis.map((kpi) => enrichSafelyFrom(kpi, source)));
}

async function loadEnrichedKpisNow(): Promise<EnrichedKpi[]> {
  // The history read goes out beside the definitions' (a failure shows on each KPI).
  const histories = sharedHistories(HISTORY_DAYS);
  histories().catch(() => undefined);
  return enrichAll(await readKpiDefinitions(), histories);
}

const enrichedAhead = new LoadAhead<EnrichedKpi[]>();
const projectsAhead = new LoadAhead<Project[]>();

/**
 * Starts the dashboard's loads (its KPIs and the projects that group them) before the
 * dashboard has mounted; its first loads take them.
 */
export function loadDashboardAhead(): void {
  enrichedAhead.start(loadEnrichedKpisNow);
  projectsAhead.start(readProjects);
}

export function loadEnrichedKpis(): Promise<EnrichedKpi[]> {
  return enrichedAhead.take() ?? loadEnrichedKpisNow();
}

export function loadProjects(): Promise<Project[]> {
  return projectsAhead.take() ?? readProjects();
}

export async function loadProjectKpis(projectId: string): Promise<EnrichedKpi[]> {
  const kpis = (await readKpiDefinitions()).filter((kpi) => kpi.projectId === projectId);
  return enrichAll(kpis, sharedHistories(HISTORY_DAYS));
}

/**
 * Every KPI with only the newest points of its history that its current value, rating and
 * trend need (as on the entry page); all else as loadEnrichedKpis gives it.
 */
export async function loadLatestKpis(): Promise<EnrichedKpi[]> {
  const kpis = await readKpiDefinitions();
  return enrichAll(
    kpis,
    ownHistories(
      kpis.map((kpi) => kpi.id),
      TREND_POINTS,
    ),
  );
}

export async function loadEnrichedKpi(kpiId: string): Promise<EnrichedKpi | null> {
  const kpi = (await readKpiDefinitions()).find((candidate) => candidate.id === kpiId);
  return kpi ? enrichSafelyFrom(kpi, ownHistories([kpi.id])) : null;
}

/** KPIs without a value and broken ones count in `kpiCount` only. */
export async function loadProjectSummaries(): Promise<ProjectSummary[]> {
  const projects = await readProjects();
  const kpis = await readKpiDefinitions();
  const source = sharedHistories(HISTORY_DAYS);
  const summaries: ProjectSummary[] = [];
  for (const project of projects) {
    const own = await enrichAll(
      kpis.filter((kpi) => kpi.projectId === project.id),
      source,
    );
    const counting = (status: KpiStatus) => own.filter((kpi) => kpi.status === status);
    summaries.push({
      ...project,
      kpiCount: own.length,
      onTrack: counting("on-track").length,
      atRisk: counting("at-risk").length,
      offTrack: counting("off-track").filter((kpi) => kpi.currentValue !== null).length,
    });
  }
  return summaries;
}

export async function getProject(projectId: string): Promise<Project | null> {
  return (await readProjects()).find((project) => project.id === projectId) ?? null;
}

export function loadKpiDefinitions(): Promise<KpiDefinition[]> {
  return readKpiDefinitions();
}

/** Every value of the day, superseded ones included, oldest first. */
export function readKpiEntriesForDate(kpiId: string, date: string): Promise<Entry[]> {
  return readKpiEntriesOfDay(kpiId, date);
}

/** The first point and every point whose rating differs from the one before it. */
export function statusTimeline(kpi: EnrichedKpi): StatusChange[] {
  const timeline: StatusChange[] = [];
  let previous: Rating | null = null;
  for (const { date, value } of kpi.history) {
    const status = rateKpi(kpi, value, date);
    if (status !== previous) timeline.push({ date, status, value });
    previous = status;
  }
  return timeline;
}
