import { isCompanyWide } from "../../store/company-wide";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { Project } from "../../store/types";

export const COMPANY_GROUP_ID = "company";
export const ORPHAN_GROUP_ID = "orphans";

/** One section of the dashboard's list. `addScope`: null company-wide, undefined none. */
export interface DashboardGroup {
  id: string;
  title: string;
  kpis: EnrichedKpi[];
  addScope: string | null | undefined;
  /** The colour index of the group's first card; indices run on across groups. */
  startIndex: number;
}

export interface RatingCounts {
  total: number;
  onTrack: number;
  atRisk: number;
  offTrack: number;
}

/** Off track counts only KPIs with a value; KPIs without one and broken ones only in the total. */
export function countRatings(kpis: readonly EnrichedKpi[]): RatingCounts {
  const counts = { total: kpis.length, onTrack: 0, atRisk: 0, offTrack: 0 };
  for (const kpi of kpis) {
    if (kpi.status === "on-track") counts.onTrack += 1;
    else if (kpi.status === "at-risk") counts.atRisk += 1;
    else if (kpi.status === "off-track" && kpi.currentValue !== null) counts.offTrack += 1;
  }
  return counts;
}

/**
 * Company-wide first (always), then every project in file order (always), then the KPIs
 * whose project no longer exists (only when there are some). KPIs keep the list's order.
 */
export function buildDashboardGroups(
  kpis: readonly EnrichedKpi[],
  projects: readonly Project[],
  titles: { companyWide: string; orphans: string },
): DashboardGroup[] {
  const byProject = new Map<string, EnrichedKpi[]>(projects.map((p) => [p.id, []]));
  const company: EnrichedKpi[] = [];
  const orphans: EnrichedKpi[] = [];
  for (const kpi of kpis) {
    if (isCompanyWide(kpi.projectId)) company.push(kpi);
    else (byProject.get(kpi.projectId as string) ?? orphans).push(kpi);
  }
  const groups: Omit<DashboardGroup, "startIndex">[] = [
    { id: COMPANY_GROUP_ID, title: titles.companyWide, kpis: company, addScope: null },
  ];
  const seen = new Set<string>();
  for (const project of projects) {
    // A duplicated id in a hand-edited file would give two sections the same key.
    if (seen.has(project.id)) continue;
    seen.add(project.id);
    groups.push({
      id: project.id,
      title: project.name,
      kpis: byProject.get(project.id) ?? [],
      addScope: project.id,
    });
  }
  if (orphans.length > 0) {
    groups.push({ id: ORPHAN_GROUP_ID, title: titles.orphans, kpis: orphans, addScope: undefined });
  }
  let next = 0;
  return groups.map((group) => {
    const startIndex = next;
    next += group.kpis.length;
    return { ...group, startIndex };
  });
}

/**
 * How many cards of each group the first commit renders, given room for `budget` cards:
 * groups in order, a collapsed group's cards left for later (they are hidden), and no
 * group after the one the budget ends in (null), so nothing rendered later moves what the
 * first screen shows.
 */
export function firstScreenCards(
  groups: readonly DashboardGroup[],
  collapsed: ReadonlySet<string>,
  budget: number,
): (number | null)[] {
  let left = budget;
  return groups.map((group) => {
    if (left <= 0) return null;
    if (collapsed.has(group.id)) return 0;
    const shown = Math.min(group.kpis.length, left);
    left -= shown;
    return shown;
  });
}
