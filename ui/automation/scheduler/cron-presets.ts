import { isCronExpression } from "../cron";

// The schedules offered by the picker, and the check the KPI editor saves with.

export interface CronPreset {
  id: "hourly" | "every6h" | "daily8" | "daily9" | "weekdays8";
  expr: string;
}

export type CronChoice = CronPreset["id"] | "custom";

export const cronPresets: readonly CronPreset[] = [
  { id: "hourly", expr: "0 * * * *" },
  { id: "every6h", expr: "0 */6 * * *" },
  { id: "daily8", expr: "0 8 * * *" },
  { id: "daily9", expr: "0 9 * * *" },
  { id: "weekdays8", expr: "0 8 * * 1-5" },
];

/** The preset written exactly as the trimmed text, else custom. */
export function presetForCron(text: string): CronChoice {
  const trimmed = text.trim();
  return cronPresets.find((preset) => preset.expr === trimmed)?.id ?? "custom";
}

/** False for a blank text; otherwise whether the scheduler can read it. */
export function isValidCron(text: string): boolean {
  return isCronExpression(text);
}
