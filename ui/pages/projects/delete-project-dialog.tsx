import { deleteProject } from "../../store/mutations";
import type { Project } from "../../store/types";
import { DeleteRecordDialog } from "../delete-record-dialog";

export interface DeleteProjectDialogProps {
  project: Project;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
}

/** Confirms and deletes a project with its KPIs and their values. */
export function DeleteProjectDialog({ project, ...props }: DeleteProjectDialogProps) {
  return (
    <DeleteRecordDialog
      {...props}
      name={project.name}
      namespace="projects"
      remove={() => deleteProject(project.id)}
      testId="delete-project-dialog"
    />
  );
}
