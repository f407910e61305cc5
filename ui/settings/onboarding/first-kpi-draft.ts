import type { KpiDirection } from "../../store/types";

/** The first-KPI form's values as typed; the target stays text until the KPI is created. */
export interface FirstKpiDraft {
  name: string;
  target: string;
  unit: string;
  direction: KpiDirection;
  period: "year" | "quarter" | "month";
}
