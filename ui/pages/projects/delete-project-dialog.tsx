import { useState } from "react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { deleteProject } from "../../store/mutations";
import type { Project } from "../../store/types";
import { errorMessage } from "../error-message";

export interface DeleteProjectDialogProps {
  project: Project;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
}

/** Confirms and deletes a project with its KPIs and their values. */
export function DeleteProjectDialog({
  project,
  open,
  onOpenChange,
  onDeleted,
}: DeleteProjectDialogProps) {
  const { t } = useI18n(["projects", "common"]);
  const [deleting, setDeleting] = useState(false);

  const remove = async () => {
    setDeleting(true);
    try {
      await deleteProject(project.id);
      toast.info(t("deleted"), { description: project.name });
      onOpenChange(false);
      onDeleted?.();
    } catch (failure) {
      toast.error(t("deleteFailed"), { description: errorMessage(failure) });
      onOpenChange(false);
    } finally {
      setDeleting(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-sm" data-testid="delete-project-dialog">
        <DialogHeader>
          <DialogTitle>{t("delete")}</DialogTitle>
        </DialogHeader>
        <p className="text-sm text-muted-foreground">
          {t("deleteConfirmNamed", { name: project.name })}
        </p>
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => onOpenChange(false)}>
            {t("common:cancel")}
          </Button>
          <Button variant="destructive" disabled={deleting} onClick={() => void remove()}>
            {t("common:delete")}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
