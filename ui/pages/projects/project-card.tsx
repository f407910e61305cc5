import { useState } from "react";
import { Link } from "react-router";
import { FolderKanbanIcon, PlusIcon } from "lucide-react";
import { Badge } from "../../kit/badge";
import { Button } from "../../kit/button";
import { Card, CardContent } from "../../kit/card";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import { useProjects } from "../../store/data-hooks";
import type { ProjectSummary } from "../../store/kpi-enrichment";
import { KpiDialog } from "../kpi-editor/kpi-dialog";
import { PROJECT_ACCENTS, projectStatusKey, projectStatusLook } from "./project-looks";
import { ratingBar } from "./rating-counts";

export interface ProjectCardProps {
  project: ProjectSummary;
  index?: number;
}

const COUNTS = [
  ["onTrack", "bg-emerald"],
  ["atRisk", "bg-amber"],
  ["offTrack", "bg-red"],
] as const;

/** One project of the grid: its status, number of KPIs and their ratings; links to it. */
export function ProjectCard({ project, index = 0 }: ProjectCardProps) {
  const { t } = useI18n(["projects", "common"]);
  const [kpiDialogOpen, setKpiDialogOpen] = useState(false);
  const accent = PROJECT_ACCENTS[index % PROJECT_ACCENTS.length];
  const bar = ratingBar(project);

  return (
    <>
      <Link to={`/projects/${project.id}`} data-slot="project-card" data-project={project.id}>
        <Card
          className="kpi-card glass h-full transition-colors hover:border-cyan/30 hover:bg-cyan/2"
          data-color={accent.name}
        >
          <CardContent className="space-y-4">
            <div className="flex items-start gap-3">
              <div
                className={cn(
                  "flex size-10 shrink-0 items-center justify-center rounded-xl bg-linear-to-br",
                  accent.gradient,
                )}
              >
                <FolderKanbanIcon className="size-[18px]" style={{ color: accent.accent }} />
              </div>
              <div className="min-w-0">
                <div className="text-[15px] font-semibold">{project.name}</div>
                <p className="line-clamp-2 text-xs text-muted-foreground">{project.description}</p>
              </div>
            </div>
            <div className="flex items-center gap-2 text-xs text-muted-foreground">
              <Badge
                variant="outline"
                className={cn("text-3xs uppercase", projectStatusLook(project.status).chip)}
              >
                {t(projectStatusKey(project.status))}
              </Badge>
              <span>{`${project.kpiCount} ${t("common:kpi", { count: project.kpiCount })}`}</span>
            </div>
            <div
              className="flex h-1.5 overflow-hidden rounded-full bg-surface/6"
              data-slot="rating-bar"
            >
              {bar.onTrack > 0 && (
                <div
                  className="bg-emerald/60"
                  data-segment="on-track"
                  style={{ width: `${bar.onTrack}%` }}
                />
              )}
              {bar.atRisk > 0 && (
                <div
                  className="bg-amber"
                  data-segment="at-risk"
                  style={{ width: `${bar.atRisk}%` }}
                />
              )}
              {bar.offTrack > 0 && (
                <div
                  className="flex-1 bg-red"
                  data-segment="off-track"
                  style={{ width: `${bar.offTrack}%` }}
                />
              )}
            </div>
            <div className="flex flex-wrap gap-3 text-3xs text-muted-foreground" data-slot="counts">
              {COUNTS.filter(([key]) => project[key] > 0).map(([key, dot]) => (
                <span key={key} className="inline-flex items-center gap-1">
                  <span className={cn("size-1.5 rounded-full", dot)} />
                  {t(key, { count: project[key] })}
                </span>
              ))}
            </div>
            <div className="flex justify-end border-t border-surface/6 pt-3">
              <Button
                variant="cyan"
                size="xs"
                onClick={(event) => {
                  event.preventDefault();
                  event.stopPropagation();
                  setKpiDialogOpen(true);
                }}
              >
                <PlusIcon />
                {t("addKPI")}
              </Button>
            </div>
          </CardContent>
        </Card>
      </Link>
      {kpiDialogOpen && <ProjectKpiDialog projectId={project.id} onOpenChange={setKpiDialogOpen} />}
    </>
  );
}

function ProjectKpiDialog({
  projectId,
  onOpenChange,
}: {
  projectId: string;
  onOpenChange: (open: boolean) => void;
}) {
  const projects = useProjects().data ?? [];
  return (
    <KpiDialog projects={projects} open onOpenChange={onOpenChange} defaultProjectId={projectId} />
  );
}
