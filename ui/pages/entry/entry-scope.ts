import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { Project } from "../../store/types";

// Which KPIs the entry page lists: all, the company-wide ones, or one project's.

export type EntryScope = "all" | "company" | string;

type ScopedKpi = Pick<EnrichedKpi, "projectId">;

const isCompanyWide = (kpi: ScopedKpi) => !kpi.projectId;

/** Company-wide when there is any such KPI, else the first KPI's project. */
export function defaultEntryScope(kpis: readonly ScopedKpi[]): EntryScope {
  if (kpis.length === 0 || kpis.some(isCompanyWide)) return "company";
  return kpis[0].projectId as string;
}

export function kpisInScope<K extends ScopedKpi>(kpis: readonly K[], scope: EntryScope): K[] {
  if (scope === "all") return [...kpis];
  if (scope === "company") return kpis.filter(isCompanyWide);
  return kpis.filter((kpi) => kpi.projectId === scope);
}

export interface ScopeOption {
  value: EntryScope;
  /** The project's name, or null for the two fixed scopes (their labels are texts). */
  name: string | null;
  count: number;
}

/** All, company-wide, then every project in stored order, each with its number of KPIs. */
export function scopeOptions(
  kpis: readonly ScopedKpi[],
  projects: readonly Project[],
): ScopeOption[] {
  return [
    { value: "all", name: null, count: kpis.length },
    { value: "company", name: null, count: kpisInScope(kpis, "company").length },
    ...projects.map((project) => ({
      value: project.id,
      name: project.name,
      count: kpisInScope(kpis, project.id).length,
    })),
  ];
}
