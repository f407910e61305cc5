import { Suspense, useEffect, useState } from "react";
import { ChevronDownIcon, PlusIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { Project } from "../../store/types";
import { countRatings } from "./dashboard-groups";
import { KpiCard, useCardShared } from "./kpi-card";
import { LazyKpiDialog } from "./lazy-kpi-dialog";

export interface KpiGroupSectionProps {
  id: string;
  title: string;
  kpis: EnrichedKpi[];
  /** How many of the cards to render (the first screen's share); all when absent. */
  shownCards?: number;
  startIndex: number;
  collapsed: boolean;
  onToggle: () => void;
  /** Null for company-wide, a project id, or undefined for a group without an add button. */
  addScope: string | null | undefined;
  projects: Project[];
}

// Longer than the 250 ms row transition: where no transition runs (reduced motion, a
// hidden window) its end event never comes and the open group must not stay clipped.
const UNCLIP_FALLBACK_MS = 400;

function CountDot({ count, colour }: { count: number; colour: string }) {
  if (count <= 0) return null;
  return (
    <span className="inline-flex items-center gap-1">
      <span className={cn("size-1.5 rounded-full", colour)} />
      {count}
    </span>
  );
}

/** One collapsible group of KPI cards with its header and add button. */
export function KpiGroupSection({
  id,
  title,
  kpis,
  shownCards,
  startIndex,
  collapsed,
  onToggle,
  addScope,
  projects,
}: KpiGroupSectionProps) {
  const { t } = useI18n(["dashboard", "common", "projects"]);
  const [editorOpen, setEditorOpen] = useState(false);
  const [clipped, setClipped] = useState(collapsed);
  const counts = countRatings(kpis);
  const shared = useCardShared();

  useEffect(() => {
    if (collapsed) {
      setClipped(true);
      return;
    }
    const timer = setTimeout(() => setClipped(false), UNCLIP_FALLBACK_MS);
    return () => clearTimeout(timer);
  }, [collapsed]);

  return (
    <section data-group={id} className="space-y-4">
      <div className="flex items-center gap-2">
        <button
          type="button"
          aria-expanded={!collapsed}
          onClick={onToggle}
          className="flex min-w-0 flex-1 items-center gap-2 text-left"
        >
          <ChevronDownIcon
            className={cn(
              "size-4 shrink-0 text-muted-foreground transition-transform duration-250 ease-in-out",
              collapsed && "-rotate-90",
            )}
          />
          <h2 className="truncate text-lg font-semibold">{title}</h2>
          <span className="ml-auto flex shrink-0 items-center gap-3 text-xs text-muted-foreground">
            <span>
              {kpis.length} {t("common:kpi", { count: kpis.length })}
            </span>
            <CountDot count={counts.onTrack} colour="bg-emerald" />
            <CountDot count={counts.atRisk} colour="bg-amber" />
            <CountDot count={counts.offTrack} colour="bg-red" />
          </span>
        </button>
        {addScope !== undefined && (
          <button
            type="button"
            aria-label={t("createKPI")}
            data-tour={id === "company" ? "add-kpi" : undefined}
            onClick={() => setEditorOpen(true)}
            className="inline-flex shrink-0 items-center gap-1 rounded-lg bg-cyan/10 px-2.5 py-1 text-xs font-semibold text-cyan transition-colors hover:bg-cyan/20"
          >
            <PlusIcon className="size-3.5" />
            {t("projects:addKPI")}
          </button>
        )}
      </div>
      <div
        data-slot="group-body"
        inert={collapsed}
        onTransitionEnd={(event) => {
          // Only the region's own row transition; cards' transitions bubble up here too.
          if (event.target === event.currentTarget && !collapsed) setClipped(false);
        }}
        className={cn(
          "grid transition-[grid-template-rows] duration-250 ease-in-out",
          collapsed ? "grid-rows-[0fr]" : "grid-rows-[1fr]",
        )}
      >
        <div className={cn("min-h-0", clipped && "overflow-hidden")}>
          {kpis.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t("emptyGroupHint")}</p>
          ) : (
            <div className="grid grid-cols-1 gap-5 md:grid-cols-2 xl:grid-cols-3">
              {(shownCards === undefined ? kpis : kpis.slice(0, shownCards)).map((kpi, i) => (
                <KpiCard
                  key={kpi.id}
                  kpi={kpi}
                  shared={shared}
                  index={startIndex + i}
                  className={`reveal reveal-delay-${Math.min(i + 1, 6)}`}
                />
              ))}
            </div>
          )}
        </div>
      </div>
      {editorOpen && (
        <Suspense fallback={null}>
          <LazyKpiDialog
            projects={projects}
            open
            onOpenChange={(open) => !open && setEditorOpen(false)}
            defaultProjectId={addScope ?? null}
          />
        </Suspense>
      )}
    </section>
  );
}
