import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import {
  ActivityIcon,
  ArrowLeftIcon,
  CircleXIcon,
  PencilIcon,
  PlusIcon,
  Trash2Icon,
  TrendingUpIcon,
  TriangleAlertIcon,
} from "lucide-react";
import { Button } from "../../kit/button";
import { PageSkeleton } from "../../kit/page-skeleton";
import { SegmentedControl } from "../../kit/segmented-control";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { useProject, useProjectKpis, useProjects } from "../../store/data-hooks";
import { updateProject } from "../../store/mutations";
import type { ProjectStatus } from "../../store/types";
import { errorMessage } from "../error-message";
import { KpiDialog } from "../kpi-editor/kpi-dialog";
import { DeleteProjectDialog } from "./delete-project-dialog";
import { ProjectDialog } from "./project-dialog";
import { ProjectKpiGrid } from "./project-kpi-grid";
import { PROJECT_STATUSES, projectStatusKey, projectStatusLook } from "./project-looks";
import { ratingCounts } from "./rating-counts";

type OpenDialog = "edit" | "delete" | "kpi" | null;

const quietButton =
  "inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-xs text-muted-foreground transition-colors hover:text-foreground";

/** One project: its status, counts and KPI cards. */
export function ProjectDetailPage() {
  const { projectId = "" } = useParams();
  const { t } = useI18n(["projects", "common", "kpi"]);
  const navigate = useNavigate();
  const project = useProject(projectId);
  const kpis = useProjectKpis(projectId);
  const projects = useProjects().data ?? [];
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const close = (open: boolean) => !open && setDialog(null);

  // An id no project has keeps the placeholder.
  if (project.loading || kpis.loading || !project.data || !kpis.data) {
    return <PageSkeleton variant="detail" />;
  }
  const current = project.data;
  const counts = ratingCounts(kpis.data);

  const changeStatus = async (status: ProjectStatus) => {
    try {
      await updateProject(current.id, { status });
    } catch (failure) {
      toast.error(t("saveFailed"), { description: errorMessage(failure) });
    }
  };

  return (
    <div
      className="mx-auto w-full max-w-7xl space-y-5 lg:space-y-8"
      data-testid="project-detail-page"
    >
      <div className="space-y-3">
        <Link
          to="/projects"
          className="inline-flex items-center gap-1.5 text-xs text-muted-foreground hover:text-foreground"
        >
          <ArrowLeftIcon className="size-3.5" />
          {t("backToProjects")}
        </Link>
        <div className="flex flex-wrap items-center gap-3">
          <h1 className="text-2xl font-semibold">{current.name}</h1>
          <div className="ml-auto flex items-center gap-1">
            <button
              type="button"
              title={t("edit")}
              className={quietButton}
              onClick={() => setDialog("edit")}
            >
              <PencilIcon className="size-3.5" />
              {t("common:edit")}
            </button>
            <button
              type="button"
              title={t("delete")}
              className={`${quietButton} hover:text-red`}
              onClick={() => setDialog("delete")}
            >
              <Trash2Icon className="size-3.5" />
              {t("common:delete")}
            </button>
            <Button variant="cyan" size="cta" onClick={() => setDialog("kpi")}>
              <PlusIcon />
              {t("kpi:newKPI")}
            </Button>
          </div>
        </div>
        {current.description && (
          <p className="text-sm text-muted-foreground">{current.description}</p>
        )}
        <SegmentedControl
          size="sm"
          aria-label={t("status")}
          options={PROJECT_STATUSES.map((status) => ({
            value: status,
            label: t(projectStatusKey(status)),
            accent: projectStatusLook(status).segment,
          }))}
          value={current.status}
          onChange={(status) => void changeStatus(status)}
        />
      </div>

      <div className="flex flex-wrap gap-2 text-xs" data-slot="project-pills">
        <span className="stat-pill">
          <ActivityIcon className="size-3.5 text-purple" />
          {`${counts.kpiCount} ${t("common:kpi", { count: counts.kpiCount })}`}
        </span>
        {counts.onTrack > 0 && (
          <span className="stat-pill text-emerald">
            <TrendingUpIcon className="size-3.5" />
            {`${counts.onTrack} ${t("onTrackStat")}`}
          </span>
        )}
        {counts.atRisk > 0 && (
          <span className="stat-pill text-amber">
            <TriangleAlertIcon className="size-3.5" />
            {`${counts.atRisk} ${t("atRiskStat")}`}
          </span>
        )}
        {counts.offTrack > 0 && (
          <span className="stat-pill text-red">
            <CircleXIcon className="size-3.5" />
            {`${counts.offTrack} ${t("offTrackStat")}`}
          </span>
        )}
      </div>

      <ProjectKpiGrid kpis={kpis.data} />

      {dialog === "edit" && <ProjectDialog project={current} open onOpenChange={close} />}
      {dialog === "delete" && (
        <DeleteProjectDialog
          project={current}
          open
          onOpenChange={close}
          onDeleted={() => navigate("/projects")}
        />
      )}
      {dialog === "kpi" && (
        <KpiDialog projects={projects} open onOpenChange={close} defaultProjectId={projectId} />
      )}
    </div>
  );
}
