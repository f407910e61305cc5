import { i18n } from "../../i18n/i18n";
import { navigateTo } from "../../shell/navigation";
import { supportsAutomation } from "../../shell/platform";
import { toast } from "../../shell/toast";
import { runAutoExport } from "../../store/auto-export";
import { todayKey } from "../../store/calendar-days";
import { loadConfig } from "../../store/config-store";
import { notifyDataChanged } from "../../store/data-events";
import { readLatestEntriesForDate } from "../../store/entry-files";
import { readServedMarks, resetServedMarks } from "../../store/schedule-state";
import type { KpiDefinition } from "../../store/types";
import {
  readFetchLog,
  readKpiDefinitions,
  readReminderSettings,
} from "../../store/workspace-files";
import { runAllAutoKpis, runAutoKpis } from "../runner";
import { isDue, isScheduled, scheduleAnchor } from "./due";

// The page's clock: once at start and then every minute it runs the automatic KPIs that
// have come due, sends the daily reminder in its minute, and starts the daily export once
// its time has passed. Nothing runs while the application is closed; the first tick after
// a start catches up (each due KPI once, the export once). A KPI runs once per occurrence of
// its schedule, whenever its run ends and however long the fetch log is (see ./due).

export const TICK_MS = 60_000;

let started = false;
let autoFetchRunning = false;
/** The newest tick that came while a pass ran. */
let waitingTick: Date | null = null;
let autoFetchDone: Promise<void> = Promise.resolve();
let lastReminderKey: string | null = null;
let autoExportRunning = false;
let lastAutoExportAttemptDate: string | null = null;

const pad = (value: number) => String(value).padStart(2, "0");

/** Starts the clock once per page life; later calls do nothing. */
export function startScheduler(): void {
  if (started) return;
  started = true;
  console.log("[Scheduler] Starting (checking every 60s)");
  setInterval(() => void schedulerTick(), TICK_MS);
  void schedulerTick();
}

export async function schedulerTick(): Promise<void> {
  await runDueAutoKpis();
  await checkDailyReminder();
  await checkDailyAutoExport();
}

/**
 * Runs the KPIs due at this tick. A tick that comes while a pass runs is not lost: the pass
 * is followed by one for that tick's instant (the newest such tick), so a pass that ends after
 * the next minute does not cost that minute its runs.
 */
export async function runDueAutoKpis(): Promise<void> {
  const at = new Date();
  if (autoFetchRunning) {
    waitingTick = at;
    return;
  }
  autoFetchRunning = true;
  const passes = (async () => {
    try {
      for (let next: Date | null = at; next; next = waitingTick) {
        waitingTick = null;
        await autoFetchPass(next);
      }
    } finally {
      autoFetchRunning = false;
    }
  })();
  autoFetchDone = passes;
  await passes;
}

/** Settles once no automatic-fetch pass runs or waits (for the schedule benchmark). */
export function whenAutoFetchIdle(): Promise<void> {
  return autoFetchDone;
}

/**
 * Marks ahead of the clock (set back, or another machine's clock ahead on a shared folder)
 * are moved to the pass's instant: nothing runs twice, and nothing waits for the clock to
 * catch up. Marks of KPIs that are gone are dropped.
 */
async function settleMarks(
  kpis: readonly KpiDefinition[],
  marks: Map<string, Date>,
  at: Date,
): Promise<void> {
  const clock = Date.now();
  const ahead = new Map<string, Date>();
  for (const [id, served] of marks) {
    if (served.getTime() > clock) ahead.set(id, at);
  }
  const known = new Set(kpis.map((kpi) => kpi.id));
  const gone = [...marks.keys()].filter((id) => !known.has(id));
  for (const [id, served] of ahead) marks.set(id, served);
  if (ahead.size === 0 && gone.length === 0) return;
  try {
    await resetServedMarks(ahead, gone);
  } catch (error) {
    // Not due in this pass either way; the next pass tries again.
    console.error("[Scheduler] Error:", error);
  }
}

/** One pass for the tick at `at`: its KPIs are due and marked served as of that instant. */
async function autoFetchPass(at: Date): Promise<void> {
  try {
    if (!(await supportsAutomation())) return;
    const kpis = await readKpiDefinitions();
    const scheduled = kpis.filter(isScheduled);
    if (scheduled.length === 0) return;
    const marks = await readServedMarks();
    await settleMarks(kpis, marks, at);
    // The log only speaks for KPIs without a mark.
    const log = scheduled.every((kpi) => marks.has(kpi.id)) ? [] : await readFetchLog();
    const due: string[] = [];
    for (const kpi of scheduled) {
      const anchor = scheduleAnchor(kpi, marks, log);
      if (!isDue(kpi.cronSchedule as string, anchor, at)) continue;
      due.push(kpi.id);
      console.log(`[Scheduler] Due: ${kpi.name} (anchor=${anchor.toISOString()})`);
    }
    if (due.length === 0) return;
    const results = await runAutoKpis(due, at);
    notifyDataChanged();
    console.log(`[Scheduler] Auto-fetch completed for ${due.length} KPI(s)`);
    for (const result of results) {
      if (!result.error || result.skipped) continue;
      toast.error(i18n.t("scheduler:autoKPIFailed"), {
        description: `${result.kpiName}: ${result.error}`,
        action: { label: i18n.t("scheduler:viewDetails"), onClick: () => navigateTo("/logs") },
      });
    }
  } catch (error) {
    console.error("[Scheduler] Error:", error);
  }
}

export async function checkDailyReminder(): Promise<void> {
  try {
    const settings = await readReminderSettings();
    if (settings.enabled !== true) return;
    const at = new Date();
    const time = `${pad(at.getHours())}:${pad(at.getMinutes())}`;
    if (time !== settings.time) return;
    // Tested and set with no wait in between: overlapping ticks use a minute up once.
    const key = `${at.getFullYear()}-${at.getMonth()}-${at.getDate()}-${time}`;
    if (key === lastReminderKey) return;
    lastReminderKey = key;
    if (settings.onlyIfMissing === true) {
      const manual = new Set(
        (await readKpiDefinitions()).filter((kpi) => kpi.source === "manual").map((kpi) => kpi.id),
      );
      if (manual.size === 0) return;
      const today = await readLatestEntriesForDate(todayKey());
      if (today.some((entry) => manual.has(entry.kpiId))) return;
    }
    const notification = await import("../../bridge/notification");
    if (!(await notification.isPermissionGranted())) {
      if ((await notification.requestPermission()) !== "granted") return;
    }
    await notification.sendNotification({
      title: i18n.t("scheduler:notificationTitle"),
      body: i18n.t("scheduler:reminderBody"),
    });
  } catch (error) {
    console.error("[Scheduler] Reminder error:", error);
  }
}

/** Hour and minute of "HH:MM"; null when either cannot be read. */
function exportMinute(time: string): number | null {
  const [hour, minute] = time.split(":").map((part) => Number.parseInt(part, 10));
  if (Number.isNaN(hour) || minute === undefined || Number.isNaN(minute)) return null;
  return hour * 60 + minute;
}

export async function checkDailyAutoExport(): Promise<void> {
  if (autoExportRunning) return;
  try {
    const config = await loadConfig();
    if (config.autoExportEnabled !== true) return;
    const today = todayKey();
    if (config.lastAutoExportDate === today || lastAutoExportAttemptDate === today) return;
    const due = exportMinute(String(config.autoExportTime ?? "18:00"));
    if (due === null) return;
    const at = new Date();
    if (at.getHours() * 60 + at.getMinutes() < due) return;
    // Another tick may have started one while this one read the settings.
    if (autoExportRunning) return;
    autoExportRunning = true;
    lastAutoExportAttemptDate = today;
    try {
      const result = await runAutoExport({ refresh: runAllAutoKpis });
      notifyDataChanged();
      console.log(
        `[Scheduler] Auto-export wrote ${result.files.length} file(s) to ${result.directory}`,
      );
    } finally {
      autoExportRunning = false;
    }
  } catch (error) {
    console.error("[Scheduler] Auto-export error:", error);
  }
}
