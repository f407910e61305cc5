import type { AppConfig, KpiDefinition, Project } from "../../store/types";

/** The most entry days a rule asks for; the context counts no further. */
export const ENTRY_DAYS_COUNTED = 3;

/** What the hint rules read. */
export interface HintContext {
  config: AppConfig;
  kpis: KpiDefinition[];
  projects: Project[];
  /** Distinct days with entry files, counted up to `ENTRY_DAYS_COUNTED`. */
  daysWithEntries: number;
  isMacOS: boolean;
  /** Where automatic fetching and launch at login exist (macOS and Linux). */
  supportsAutomation: boolean;
  launchAtLoginEnabled: boolean;
  reminderEnabled: boolean;
  /** NaN when `firstLaunchAt` is no readable date: every rule on time is then false. */
  daysSinceFirstLaunch: number;
}

/** One discovery hint; the keys are full translation keys of the namespace `hints`. */
export interface Hint {
  id: string;
  titleKey: string;
  bodyKey: string;
  actionKey: string;
  actionPath: string;
  shouldShow: (context: HintContext) => boolean;
}
