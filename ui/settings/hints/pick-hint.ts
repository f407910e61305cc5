import { isMacOS, supportsAutomation } from "../../shell/platform";
import { loadConfig, updateConfig } from "../../store/config-store";
import { countEntryDaysUpTo } from "../../store/entry-files";
import { LoadAhead } from "../../store/load-ahead";
import {
  readKpiDefinitions,
  readProjects,
  readReminderSettings,
} from "../../store/workspace-files";
import { DISCOVERY_HINTS } from "./discovery-hints";
import { ENTRY_DAYS_COUNTED, type Hint, type HintContext } from "./hint";

const MS_PER_DAY = 86_400_000;

// Set once a hint has been handed out; only a reload of the page clears it.
let handedOut = false;

async function launchAtLoginEnabled(): Promise<boolean> {
  try {
    const { isEnabled } = await import("../../bridge/autostart");
    return (await isEnabled()) === true;
  } catch {
    return false;
  }
}

export function daysSince(firstLaunchAt: string | undefined, now = Date.now()): number {
  const first = firstLaunchAt === undefined ? now : Date.parse(firstLaunchAt);
  return Math.max(0, Math.floor((now - first) / MS_PER_DAY));
}

export async function buildHintContext(): Promise<HintContext> {
  const automation = supportsAutomation();
  // All at once: the dashboard shows its groups only once the hint is known.
  const [config, kpis, projects, reminders, daysWithEntries, mac, automated, launchAtLogin] =
    await Promise.all([
      loadConfig(),
      readKpiDefinitions(),
      readProjects(),
      readReminderSettings(),
      countEntryDaysUpTo(ENTRY_DAYS_COUNTED),
      isMacOS(),
      automation,
      automation.then((supported) => supported && launchAtLoginEnabled()),
    ]);
  return {
    config,
    kpis,
    projects,
    daysWithEntries,
    isMacOS: mac,
    supportsAutomation: automated,
    launchAtLoginEnabled: launchAtLogin,
    reminderEnabled: reminders.enabled === true,
    daysSinceFirstLaunch: daysSince(config.firstLaunchAt),
  };
}

function holds(hint: Hint, context: HintContext): boolean {
  try {
    return hint.shouldShow(context) === true;
  } catch {
    return false;
  }
}

/** The first hint of the table that is not dismissed and whose rule holds. */
export function chooseHint(context: HintContext): Hint | null {
  const stored = context.config.dismissedHints;
  const dismissed = new Set(Array.isArray(stored) ? stored : []);
  return DISCOVERY_HINTS.find((h) => !dismissed.has(h.id) && holds(h, context)) ?? null;
}

const contextAhead = new LoadAhead<HintContext>();

/**
 * Gathers the hint's context at the start, beside the dashboard's loads: gathered when the
 * dashboard mounts, its reads would queue behind the files of those loads, and the groups
 * wait for the hint.
 */
export function gatherHintAhead(): void {
  contextAhead.start(buildHintContext);
}

/** The hint to show, at most once per page life. */
export async function pickHint(): Promise<Hint | null> {
  if (handedOut) return null;
  const context = await (contextAhead.take() ?? buildHintContext());
  if (handedOut) return null; // another pick finished while this one gathered
  const hint = chooseHint(context);
  if (hint) handedOut = true;
  return hint;
}

export async function dismissHint(id: string): Promise<void> {
  const stored = (await loadConfig()).dismissedHints;
  const dismissed = Array.isArray(stored) ? stored : [];
  if (dismissed.includes(id)) return;
  await updateConfig({ dismissedHints: [...dismissed, id] });
}
