import { useState } from "react";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { Input } from "../../kit/input";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { createProject, updateProject } from "../../store/mutations";
import type { Project, ProjectStatus } from "../../store/types";
import { errorMessage } from "../error-message";
import { PROJECT_STATUSES, projectStatusKey } from "./project-looks";

export interface ProjectDialogProps {
  /** Present: edit this project; absent: create one. */
  project?: Project;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** Creates or edits a project: name, description and status. */
export function ProjectDialog({ project, open, onOpenChange }: ProjectDialogProps) {
  const { t } = useI18n(["projects", "kpi", "common"]);
  const [name, setName] = useState(project?.name ?? "");
  const [description, setDescription] = useState(project?.description ?? "");
  const [status, setStatus] = useState<ProjectStatus>(project?.status ?? "active");
  const [touched, setTouched] = useState(false);
  const [saving, setSaving] = useState(false);
  const nameMissing = touched && name.trim() === "";

  const save = async () => {
    setTouched(true);
    if (name.trim() === "") return;
    setSaving(true);
    try {
      if (project) {
        await updateProject(project.id, { name, description, status });
        toast.success(t("saved"), { description: name });
      } else {
        await createProject(name, description, status);
        toast.success(t("created"), { description: name });
        setName("");
        setDescription("");
        setStatus("active");
      }
      onOpenChange(false);
    } catch (failure) {
      toast.error(t("saveFailed"), { description: errorMessage(failure) });
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-md" data-testid="project-dialog">
        <DialogHeader>
          <DialogTitle>{t(project ? "edit" : "new")}</DialogTitle>
        </DialogHeader>
        <form
          className="space-y-4"
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <label className="block space-y-1.5">
            <span className="text-xs text-muted-foreground">{t("name")}</span>
            <Input
              autoFocus
              value={name}
              placeholder={t("namePlaceholder")}
              aria-invalid={nameMissing}
              className={cn(nameMissing && "border-red")}
              onChange={(event) => setName(event.target.value)}
              onBlur={() => setTouched(true)}
            />
            {nameMissing && <p className="text-xs text-red">{t("kpi:nameRequired")}</p>}
          </label>
          <label className="block space-y-1.5">
            <span className="text-xs text-muted-foreground">{t("description")}</span>
            <Input
              value={description}
              placeholder={t("shortDescription")}
              onChange={(event) => setDescription(event.target.value)}
            />
          </label>
          <div className="space-y-1.5">
            <span className="block text-xs text-muted-foreground">{t("status")}</span>
            <Select
              value={status}
              onValueChange={(next) => {
                if (typeof next === "string") setStatus(next as ProjectStatus);
              }}
            >
              <SelectTrigger aria-label={t("status")} className="w-full">
                <SelectValue>{(value: string) => t(projectStatusKey(value))}</SelectValue>
              </SelectTrigger>
              <SelectContent>
                {PROJECT_STATUSES.map((value) => (
                  <SelectItem key={value} value={value}>
                    {t(projectStatusKey(value))}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <DialogFooter cancel={{ onClick: () => onOpenChange(false) }}>
            <Button type="submit" variant="cyan" disabled={saving}>
              {t(project ? "saveChanges" : "createProject")}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
