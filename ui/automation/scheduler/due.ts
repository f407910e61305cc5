import type { FetchLogItem, KpiDefinition } from "../../store/types";
import { nextCronOccurrence } from "../cron";

// When a scheduled KPI is due: its next occurrence after its last run (any outcome), or
// after its creation when the log holds no run of it, has come.

/** An occurrence at the anchor itself does not count; anything unreadable is never due. */
export function isDue(expression: string, anchor: Date | string, now: Date): boolean {
  const next = nextCronOccurrence(expression, new Date(anchor));
  return next !== null && next.getTime() <= now.getTime();
}

/** The newest log item of the KPI, else its creation. */
export function scheduleAnchor(kpi: KpiDefinition, log: readonly FetchLogItem[]): Date {
  const last = log.find(
    (item) => typeof item === "object" && item !== null && item.kpiId === kpi.id,
  );
  return new Date(last ? last.timestamp : kpi.createdAt);
}

/** Automatic KPIs with a schedule take part. */
export function isScheduled(kpi: KpiDefinition): boolean {
  return kpi.source !== "manual" && typeof kpi.cronSchedule === "string" && kpi.cronSchedule !== "";
}
