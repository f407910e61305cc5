import type { AppConfig, KpiDefinition, Project } from "../../store/types";

/** What the hint rules read. */
export interface HintContext {
  config: AppConfig;
  kpis: KpiDefinition[];
  projects: Project[];
  daysWithEntries: number;
  isMacOS: boolean;
  launchAtLoginEnabled: boolean;
  reminderEnabled: boolean;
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
