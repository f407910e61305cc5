import { useEffect, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { useI18n } from "../../i18n/use-i18n";
import { loadConfig, updateConfig } from "../../store/config-store";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { Project } from "../../store/types";
import { buildDashboardGroups, firstScreenCards } from "./dashboard-groups";
import { KpiGroupSection } from "./kpi-group-section";

export interface KpiGroupListProps {
  kpis: EnrichedKpi[];
  projects: Project[];
  /** The collapsed groups as stored when the page opened (`loadCollapsedGroups`). */
  collapsedAtStart: Set<string>;
}

function storedGroupIds(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
}

/** The stored collapsed groups; none when the settings cannot be read. */
export function loadCollapsedGroups(): Promise<Set<string>> {
  return loadConfig().then(
    (config) => new Set(storedGroupIds(config.collapsedDashboardGroups)),
    () => new Set<string>(),
  );
}

// A card with its gap is a little taller than this: a window's height over it, rounded up,
// is a row more than the first screen can show.
const CARD_ROW_PX = 260;

/** About as many cards as the window shows at once, by the grid's columns at its width. */
function firstScreenBudget(): number {
  // The groups' grid: two columns from `md` (768 px), three from `xl` (1280 px).
  const columns = window.innerWidth >= 1280 ? 3 : window.innerWidth >= 768 ? 2 : 1;
  return columns * Math.max(1, Math.ceil(window.innerHeight / CARD_ROW_PX));
}

/**
 * The dashboard's groups with their collapsed state, kept in the settings. The first commit
 * renders only the cards the window can show; the rest follow once that screen is painted.
 */
export function KpiGroupList({ kpis, projects, collapsedAtStart }: KpiGroupListProps) {
  const { t } = useI18n(["dashboard", "kpi"]);
  const [collapsed, setCollapsed] = useState(collapsedAtStart);
  const shown = useRef<Set<string> | null>(null);
  const [firstScreen, setFirstScreen] = useState<number | null>(firstScreenBudget);

  useEffect(() => {
    // The frame's callback runs before that frame is drawn, its timer after.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      // In this task, not one more: replies arriving meanwhile must not put frames before it.
      timer = setTimeout(() => flushSync(() => setFirstScreen(null)), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, []);

  const groups = useMemo(
    () =>
      buildDashboardGroups(kpis, projects, {
        companyWide: t("kpi:companyWide"),
        orphans: t("orphanGroup"),
      }),
    [kpis, projects, t],
  );

  const toggle = (id: string) => {
    // From the ref: two clicks before a render must not both start from the same set.
    const next = new Set(shown.current ?? collapsed);
    if (!next.delete(id)) next.add(id);
    shown.current = next;
    setCollapsed(next);
    // Each write carries the whole set as shown; the settings queue keeps them in order.
    updateConfig({ collapsedDashboardGroups: [...next] }).catch(() => {});
  };

  const shownCards = firstScreen === null ? null : firstScreenCards(groups, collapsed, firstScreen);
  return (
    <div className="space-y-8">
      {groups.map((group, i) =>
        shownCards?.[i] === null ? null : (
          <KpiGroupSection
            key={group.id}
            id={group.id}
            title={group.title}
            kpis={group.kpis}
            shownCards={shownCards?.[i]}
            startIndex={group.startIndex}
            collapsed={collapsed.has(group.id)}
            onToggle={() => toggle(group.id)}
            addScope={group.addScope}
            projects={projects}
          />
        ),
      )}
    </div>
  );
}
