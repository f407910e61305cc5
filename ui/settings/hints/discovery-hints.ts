import { isCompanyWide } from "../../store/company-wide";
import { ENTRY_DAYS_COUNTED, type Hint } from "./hint";

function hint(id: string, group: string, actionPath: string, shouldShow: Hint["shouldShow"]): Hint {
  return {
    id,
    titleKey: `hints:${group}.title`,
    bodyKey: `hints:${group}.body`,
    actionKey: `hints:${group}.action`,
    actionPath,
    shouldShow,
  };
}

/** The hints in priority order: the first that applies and is not dismissed is shown. */
export const DISCOVERY_HINTS: readonly Hint[] = [
  hint(
    "discover-projects",
    "discoverProjects",
    "/projects?new=1",
    (c) =>
      c.kpis.filter((kpi) => isCompanyWide(kpi.projectId)).length >= 3 && c.projects.length === 0,
  ),
  hint(
    "discover-auto-kpis",
    "discoverAutoKpis",
    "/?new=1",
    (c) =>
      c.supportsAutomation &&
      c.kpis.filter((kpi) => kpi.source === "manual").length >= 5 &&
      c.kpis.every((kpi) => kpi.source === "manual"),
  ),
  hint(
    "enable-reminder",
    "enableReminder",
    "/app-settings",
    (c) =>
      c.daysSinceFirstLaunch >= 3 && c.daysWithEntries >= ENTRY_DAYS_COUNTED && !c.reminderEnabled,
  ),
  hint(
    "enable-launch-at-login",
    "enableLaunchAtLogin",
    "/app-settings",
    (c) => c.supportsAutomation && c.daysSinceFirstLaunch >= 3 && !c.launchAtLoginEnabled,
  ),
  hint(
    "try-icloud-sync",
    "tryICloudSync",
    "/app-settings",
    (c) => c.isMacOS && c.daysSinceFirstLaunch >= 7 && !c.config.dataDirectory,
  ),
];
