import type { SegmentAccent } from "../../kit/segmented-control";
import type { ProjectStatus } from "../../store/types";

// Colours of project cards (by grid position) and of project statuses.

export const PROJECT_ACCENTS = [
  { name: "cyan", gradient: "from-cyan/10 to-cyan/5", accent: "#00d4ff" },
  { name: "purple", gradient: "from-purple/10 to-purple/5", accent: "#a855f7" },
  { name: "emerald", gradient: "from-emerald/10 to-emerald/5", accent: "#10b981" },
  { name: "amber", gradient: "from-amber/10 to-amber/5", accent: "#f59e0b" },
] as const;

export const PROJECT_STATUSES: readonly ProjectStatus[] = ["active", "on-hold", "completed"];

interface StatusLook {
  chip: string;
  segment?: SegmentAccent;
}

const COMPLETED: StatusLook = { chip: "border-surface/10 bg-surface/5 text-muted-foreground" };

const LOOKS: Record<string, StatusLook> = {
  active: { chip: "border-emerald/20 bg-emerald/15 text-emerald", segment: "emerald" },
  "on-hold": { chip: "border-amber/20 bg-amber/15 text-amber", segment: "amber" },
  completed: COMPLETED,
};

/** Any status the program does not know looks like "completed". */
export function projectStatusLook(status: string): StatusLook {
  return Object.hasOwn(LOOKS, status) ? LOOKS[status] : COMPLETED;
}

/** The label key of a status; unknown ones read as "completed". */
export function projectStatusKey(status: string): string {
  return `projects:status_${Object.hasOwn(LOOKS, status) ? status : "completed"}`;
}
