// Stand-in until the run buttons land: shows nothing.
import type { EnrichedKpi } from "../../store/kpi-enrichment";

export interface RunNowButtonProps {
  kpi: EnrichedKpi;
  variant?: "icon" | "pill";
  className?: string;
}

export function RunNowButton(_props: RunNowButtonProps) {
  return null;
}
