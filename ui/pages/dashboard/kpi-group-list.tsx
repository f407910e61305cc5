import { useEffect, useMemo, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { loadConfig, updateConfig } from "../../store/config-store";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { Project } from "../../store/types";
import { buildDashboardGroups } from "./dashboard-groups";
import { KpiGroupSection } from "./kpi-group-section";

export interface KpiGroupListProps {
  kpis: EnrichedKpi[];
  projects: Project[];
}

function storedGroupIds(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
}

/** The dashboard's groups with their collapsed state, kept in the settings. */
export function KpiGroupList({ kpis, projects }: KpiGroupListProps) {
  const { t, i18n } = useI18n(["dashboard", "kpi"]);
  const [collapsed, setCollapsed] = useState<Set<string> | null>(null);
  const shown = useRef<Set<string> | null>(null);

  useEffect(() => {
    let live = true;
    loadConfig().then(
      (config) => live && setCollapsed(new Set(storedGroupIds(config.collapsedDashboardGroups))),
      () => live && setCollapsed(new Set()),
    );
    return () => {
      live = false;
    };
  }, []);

  const language = i18n.language;
  const groups = useMemo(
    () =>
      buildDashboardGroups(kpis, projects, {
        companyWide: t("kpi:companyWide"),
        orphans: t("orphanGroup"),
      }),
    // `t` changes with the language; the language stands for it.
    [kpis, projects, language],
  );

  if (collapsed === null) return <div className="h-4" />;

  const toggle = (id: string) => {
    // From the ref: two clicks before a render must not both start from the same set.
    const next = new Set(shown.current ?? collapsed);
    if (!next.delete(id)) next.add(id);
    shown.current = next;
    setCollapsed(next);
    // Each write carries the whole set as shown; the settings queue keeps them in order.
    updateConfig({ collapsedDashboardGroups: [...next] }).catch(() => {});
  };

  return (
    <div className="space-y-8">
      {groups.map((group) => (
        <KpiGroupSection
          key={group.id}
          id={group.id}
          title={group.title}
          kpis={group.kpis}
          startIndex={group.startIndex}
          collapsed={collapsed.has(group.id)}
          onToggle={() => toggle(group.id)}
          addScope={group.addScope}
          projects={projects}
        />
      ))}
    </div>
  );
}
