import type { FetchLogItem, KpiDefinition } from "../../store/types";
import { nextCronOccurrence } from "../cron";

// When a scheduled KPI is due: an occurrence of its schedule has come since the instant up to
// which it was served. That instant is the start of its last run, kept apart from the fetch
// log; a KPI without one (run only by builds that kept none) counts from its newest log
// item, else from its creation.

/** An occurrence at the anchor itself does not count; anything unreadable is never due. */
export function isDue(expression: string, anchor: Date | string, now: Date): boolean {
  const next = nextCronOccurrence(expression, new Date(anchor));
  return next !== null && next.getTime() <= now.getTime();
}

/** The newest log item of the KPI, else its creation. */
export function logAnchor(kpi: KpiDefinition, log: readonly FetchLogItem[]): Date {
  const last = log.find(
    (item) => typeof item === "object" && item !== null && item.kpiId === kpi.id,
  );
  return new Date(last ? last.timestamp : kpi.createdAt);
}

/** The KPI's served instant, else what the log and its creation say. */
export function scheduleAnchor(
  kpi: KpiDefinition,
  served: ReadonlyMap<string, Date>,
  log: readonly FetchLogItem[],
): Date {
  return served.get(kpi.id) ?? logAnchor(kpi, log);
}

/** Automatic KPIs with a schedule take part. */
export function isScheduled(kpi: KpiDefinition): boolean {
  return kpi.source !== "manual" && typeof kpi.cronSchedule === "string" && kpi.cronSchedule !== "";
}
