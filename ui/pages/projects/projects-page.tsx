import { useState } from "react";
import { FolderKanbanIcon, PlusIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { EmptyState } from "../../kit/empty-state";
import { PageSkeleton } from "../../kit/page-skeleton";
import { useI18n } from "../../i18n/use-i18n";
import { useProjectSummaries } from "../../store/data-hooks";
import type { ProjectSummary } from "../../store/kpi-enrichment";
import { useQueryFlag } from "../use-query-flag";
import { ProjectCard } from "./project-card";
import { ProjectDialog } from "./project-dialog";

/** The grid of projects with their ratings. */
export function ProjectsPage() {
  const { data: summaries } = useProjectSummaries();
  const [creating, setCreating] = useState(false);
  useQueryFlag("new", () => setCreating(true));

  // One place in the tree for the dialog, so that the end of loading keeps it open.
  return (
    <>
      {summaries ? (
        <ProjectGrid summaries={summaries} onCreate={() => setCreating(true)} />
      ) : (
        <PageSkeleton variant="grid" />
      )}
      {creating && <ProjectDialog open onOpenChange={setCreating} />}
    </>
  );
}

function ProjectGrid({
  summaries,
  onCreate,
}: {
  summaries: ProjectSummary[];
  onCreate: () => void;
}) {
  const { t } = useI18n("projects");
  return (
    <div className="mx-auto w-full max-w-7xl space-y-5 lg:space-y-8" data-testid="projects-page">
      <div className="flex items-center justify-between gap-3">
        <h1 className="text-2xl font-semibold">{t("title")}</h1>
        <Button variant="cyan" size="cta" onClick={onCreate}>
          <PlusIcon />
          {t("new")}
        </Button>
      </div>
      {summaries.length === 0 ? (
        <EmptyState
          icon={FolderKanbanIcon}
          accent="purple"
          title={t("noProjects")}
          description={t("noProjectsHint")}
          action={
            <Button variant="purple" size="cta" onClick={onCreate}>
              <PlusIcon />
              {t("new")}
            </Button>
          }
        />
      ) : (
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:gap-5 xl:grid-cols-3">
          {summaries.map((summary, index) => (
            <ProjectCard key={summary.id} project={summary} index={index} />
          ))}
        </div>
      )}
    </div>
  );
}
