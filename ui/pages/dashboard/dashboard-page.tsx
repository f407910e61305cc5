import { lazy, Suspense, useEffect, useState } from "react";
import { Link, useSearchParams } from "react-router";
import {
  ActivityIcon,
  CircleXIcon,
  FolderKanbanIcon,
  FolderXIcon,
  LayoutGridIcon,
  PlusIcon,
  TrendingUpIcon,
  TriangleAlertIcon,
} from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { DialogFocusFallback } from "../../kit/dialog";
import { cn } from "../../kit/cn";
import { EmptyState } from "../../kit/empty-state";
import { PageSkeleton } from "../../kit/page-skeleton";
import { useHint } from "../../settings/hints/use-hint";
import {
  useActiveAlerts,
  useEnrichedKpis,
  useMissingDataFolder,
  useProjects,
} from "../../store/data-hooks";
import { focusPageHeading } from "../../shell/focus-page-heading";
import { useFormat } from "../../store/use-format";
import { AlertsPanel } from "./alerts-panel";
import { countRatings } from "./dashboard-groups";
import { HintBanner } from "./hint-banner";
import { KpiGroupList, loadCollapsedGroups } from "./kpi-group-list";
import { LazyKpiDialog } from "./lazy-kpi-dialog";
import { RefreshAutoKpisButton } from "./refresh-auto-kpis-button";

// The template packs load when their dialog first opens, as the editor does.
const TemplatesDialog = lazy(async () => ({
  default: (await import("../../templates/templates-dialog")).TemplatesDialog,
}));

function StatPill({
  icon: Icon,
  colour,
  count,
  label,
}: {
  icon: React.ComponentType<{ className?: string }>;
  colour: string;
  count: number;
  label: string;
  shown?: boolean;
}) {
  return (
    <div className="stat-pill text-sm" data-slot="stat-pill">
      <Icon className={cn("size-4", colour)} />
      <span className={cn("font-semibold", colour)}>{count}</span>
      <span className="text-muted-foreground">{label}</span>
    </div>
  );
}

// The welcome block's buttons are gone once a pack or the first KPI is in: focus goes to
// the page's heading, which may show only after the reload.
function focusThePage(): false {
  const area = document.querySelector("main");
  if (area) focusPageHeading(area);
  return false;
}

/** The start page: every KPI as a card, grouped by project, with counters and alerts. */
export function DashboardPage() {
  const { t } = useI18n(["dashboard", "common", "templates", "store", "nav"]);
  const { formatDate } = useFormat();
  const kpis = useEnrichedKpis();
  const alerts = useActiveAlerts();
  const projects = useProjects();
  const missingFolder = useMissingDataFolder();
  const { hint, decided: hintDecided, dismiss } = useHint();
  const [searchParams, setSearchParams] = useSearchParams();
  const [editorOpen, setEditorOpen] = useState(false);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  const [collapsedAtStart, setCollapsedAtStart] = useState<Set<string> | null>(null);

  // Read beside the KPIs rather than after them: the cards wait for the groups' state.
  useEffect(() => {
    let live = true;
    void loadCollapsedGroups().then((ids) => live && setCollapsedAtStart(ids));
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (searchParams.get("new") !== "1") return;
    setEditorOpen(true);
    const rest = new URLSearchParams(searchParams);
    rest.delete("new");
    setSearchParams(rest, { replace: true });
  }, [searchParams, setSearchParams]);

  const today = formatDate(new Date(), {
    weekday: "long",
    year: "numeric",
    month: "long",
    day: "numeric",
  });
  const projectList = projects.data ?? [];

  // Both dialogs sit outside the two layouts: the first KPI a pack creates switches the
  // layout, and the dialog must stay mounted until the whole pack is applied.
  const dialogs = (
    <DialogFocusFallback value={focusThePage}>
      <Suspense fallback={null}>
        {editorOpen && (
          <LazyKpiDialog
            projects={projectList}
            open
            onOpenChange={(open) => !open && setEditorOpen(false)}
          />
        )}
        {templatesOpen && (
          <TemplatesDialog open onOpenChange={(open) => !open && setTemplatesOpen(false)} />
        )}
      </Suspense>
    </DialogFocusFallback>
  );

  let body: React.ReactNode;
  // The groups wait for the projects too: without them every KPI of a project would show
  // for a moment among those whose project is gone. And for the hint: a banner coming later
  // would push the cards down under the pointer.
  if (missingFolder.data) {
    // Not a fresh workspace: the configured folder is elsewhere, and says how to reach it.
    body = (
      <div className="mx-auto w-full max-w-3xl space-y-6" data-testid="dashboard-page">
        <h1 className="text-2xl font-bold">{t("title")}</h1>
        <EmptyState
          icon={FolderXIcon}
          title={t("store:folderMissing.title")}
          description={t("store:folderMissing.description", { folder: missingFolder.data })}
          action={
            <Button variant="secondary" size="cta" render={<Link to="/app-settings" />}>
              {t("nav:appSettings")}
            </Button>
          }
        />
      </div>
    );
  } else if (kpis.loading || kpis.data === null || projects.loading || !hintDecided) {
    body = <PageSkeleton variant="grid" />;
  } else if (kpis.data.length === 0 && (projects.data === null || projects.data.length === 0)) {
    body = (
      <div className="mx-auto w-full max-w-3xl space-y-6" data-testid="dashboard-page">
        <div>
          <h1 className="text-2xl font-bold">{t("title")}</h1>
          <p className="text-sm text-muted-foreground">{today}</p>
        </div>
        <EmptyState
          icon={ActivityIcon}
          title={t("welcome")}
          description={t("welcomeBody")}
          action={
            <>
              <Button variant="purple" size="cta" render={<Link to="/projects?new=1" />}>
                <FolderKanbanIcon />
                {t("createProject")}
              </Button>
              <Button variant="cyan" size="cta" onClick={() => setEditorOpen(true)}>
                <PlusIcon />
                {t("createKPI")}
              </Button>
              <Button variant="secondary" size="cta" onClick={() => setTemplatesOpen(true)}>
                <LayoutGridIcon />
                {t("templates:useTemplate")}
              </Button>
            </>
          }
        />
      </div>
    );
  } else {
    const counts = countRatings(kpis.data);
    // Total and on track always, the others only when some KPI has that rating.
    const pills = [
      {
        icon: ActivityIcon,
        colour: "text-cyan",
        count: counts.total,
        label: t("common:kpi", { count: counts.total }),
        shown: true,
      },
      {
        icon: TrendingUpIcon,
        colour: "text-emerald",
        count: counts.onTrack,
        label: t("status.onTrack"),
        shown: true,
      },
      {
        icon: TriangleAlertIcon,
        colour: "text-amber",
        count: counts.atRisk,
        label: t("status.atRisk"),
        shown: counts.atRisk > 0,
      },
      {
        icon: CircleXIcon,
        colour: "text-red",
        count: counts.offTrack,
        label: t("status.offTrack"),
        shown: counts.offTrack > 0,
      },
    ].filter((pill) => pill.shown);
    body = (
      <div className="mx-auto w-full max-w-7xl space-y-5 lg:space-y-8" data-testid="dashboard-page">
        <div className="flex items-start justify-between gap-4">
          <div>
            <h1 className="text-2xl font-bold">{t("title")}</h1>
            <p className="text-sm text-muted-foreground">{today}</p>
          </div>
          <RefreshAutoKpisButton />
        </div>
        <div className="flex flex-wrap gap-2 lg:gap-3">
          {pills.map((pill) => (
            <StatPill key={pill.colour} {...pill} />
          ))}
        </div>
        <AlertsPanel alerts={alerts.data ?? []} />
        {hint && <HintBanner hint={hint} onDismiss={() => void dismiss(hint.id)} />}
        {collapsedAtStart === null ? (
          <div className="h-4" />
        ) : (
          <KpiGroupList
            kpis={kpis.data}
            projects={projectList}
            collapsedAtStart={collapsedAtStart}
          />
        )}
      </div>
    );
  }

  return (
    <>
      {body}
      {dialogs}
    </>
  );
}
