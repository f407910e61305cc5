import type { KpiDirection } from "../../store/types";

/** The first-KPI form's values as typed; the target stays text until the KPI is created. */
export interface FirstKpiDraft {
  name: string;
  target: string;
  unit: string;
  direction: KpiDirection;
  period: "year" | "quarter" | "month";
}

export function defaultFirstKpi(): FirstKpiDraft {
  return { name: "", target: "", unit: "", direction: "up", period: "year" };
}

/** The target as the KPI will store it; NaN for a blank text, which Number would read as 0. */
export function readFirstKpiTarget(target: string): number {
  return target.trim() === "" ? NaN : Number(target.trim());
}

export function isFirstKpiComplete(draft: FirstKpiDraft): boolean {
  const target = readFirstKpiTarget(draft.target);
  return draft.name.trim() !== "" && Number.isFinite(target) && target > 0;
}
