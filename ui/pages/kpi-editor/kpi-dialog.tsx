import { TriangleAlertIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiDefinition, Project } from "../../store/types";
import { ApprovalConfirmDialog } from "./approval-confirm-dialog";
import { ConnectorChoiceDialogs } from "./connector-choice-dialogs";
import { DataSourceSection } from "./data-source-section";
import { GoalSection } from "./goal-section";
import { SourceStep } from "./source-step";
import { useKpiEditor, type KpiEditor } from "./use-kpi-editor";

export interface KpiDialogProps {
  /** The KPI to edit (an enriched KPI will do); absent to create one. */
  kpi?: KpiDefinition;
  projects: Project[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** A project id, or "company", preselected as the scope of a new KPI. */
  defaultProjectId?: string | null;
}

/** Creates a KPI or changes one. Every opening starts from the KPI passed or the defaults. */
export function KpiDialog({ kpi, projects, open, onOpenChange, defaultProjectId }: KpiDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent
        data-testid="kpi-dialog"
        data-project={defaultProjectId ?? ""}
        className="glass-strong max-h-[90vh] overflow-y-auto sm:max-w-[56rem]"
      >
        <KpiEditorBody
          kpi={kpi}
          projects={projects}
          onOpenChange={onOpenChange}
          defaultProjectId={defaultProjectId}
        />
      </DialogContent>
    </Dialog>
  );
}

function KpiEditorBody({
  kpi,
  projects,
  onOpenChange,
  defaultProjectId,
}: Omit<KpiDialogProps, "open">) {
  const { t } = useI18n("kpi");
  const editor = useKpiEditor({ kpi, defaultProjectId, onOpenChange });
  return (
    <>
      <DialogHeader>
        <DialogTitle>{t(kpi ? "edit" : "new")}</DialogTitle>
      </DialogHeader>
      {editor.step === "source" ? (
        <SourceStep onChoose={editor.chooseSource} onCancel={() => onOpenChange(false)} />
      ) : (
        <div
          className={cn(
            "grid gap-5",
            !kpi && "animate-in fade-in-0 slide-in-from-right-4 duration-250",
          )}
        >
          <DataSourceSection editor={editor} />
          <GoalSection editor={editor} projects={projects} />
          <SaveFooter editor={editor} onCancel={() => onOpenChange(false)} />
        </div>
      )}
      <ApprovalConfirmDialog editor={editor} />
      <ConnectorChoiceDialogs editor={editor} />
    </>
  );
}

function SaveFooter({ editor, onCancel }: { editor: KpiEditor; onCancel: () => void }) {
  const { t } = useI18n("kpi");
  const unapproved = editor.approvable && editor.approvalKnown && !editor.approved;
  return (
    <div className="grid gap-3">
      {unapproved && (
        <p className="flex items-center gap-2 text-xs text-amber" data-slot="save-warning">
          <TriangleAlertIcon className="size-4 shrink-0" />
          {t("saveWarningNotApproved")}
        </p>
      )}
      <DialogFooter cancel={{ variant: "outline", onClick: onCancel }}>
        <Button
          variant={unapproved ? "secondary" : "cyan"}
          disabled={editor.saving}
          onClick={() => void editor.save()}
        >
          {t(editor.kpi ? "saveChanges" : "createKPI")}
        </Button>
      </DialogFooter>
    </div>
  );
}
