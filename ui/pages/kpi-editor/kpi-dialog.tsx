import { useCallback, useEffect, useRef } from "react";
import { TriangleAlertIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import {
  Dialog,
  DialogContent,
  DialogFocusFallback,
  DialogHeader,
  DialogTitle,
} from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiDefinition, KpiSource, Project } from "../../store/types";
import { ApprovalConfirmDialog } from "./approval-confirm-dialog";
import { ConnectorChoiceDialogs } from "./connector-choice-dialogs";
import { DataSourceSection } from "./data-source-section";
import { GoalSection } from "./goal-section";
import { SourceStep } from "./source-step";
import { useKpiEditor, type KpiEditor } from "./use-kpi-editor";

// The form's fields, not the hidden inputs a select keeps for forms.
const FIELDS = ["input", "textarea", "select", "[role=combobox]"]
  .map((field) => `${field}:not([type=hidden]):not([aria-hidden=true]):not([tabindex="-1"])`)
  .join(", ");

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
  const form = useRef<HTMLDivElement>(null);
  const firstField = useCallback(
    () => form.current?.querySelector<HTMLElement>(FIELDS) ?? null,
    [],
  );
  // The chosen source's button is gone with its step: the user continues in the form, or in
  // the connector library that opens for a connector (and hands focus to the form after it).
  const chosen = useRef(false);
  const choose = (source: KpiSource) => {
    chosen.current = true;
    editor.chooseSource(source);
  };
  const { step, libraryOpen } = editor;
  useEffect(() => {
    if (step !== "config" || !chosen.current) return;
    chosen.current = false;
    if (!libraryOpen) firstField()?.focus();
  }, [step, libraryOpen, firstField]);
  return (
    <>
      <DialogHeader>
        <DialogTitle>{t(kpi ? "edit" : "new")}</DialogTitle>
      </DialogHeader>
      {editor.step === "source" ? (
        <SourceStep onChoose={choose} onCancel={() => onOpenChange(false)} />
      ) : (
        <div
          ref={form}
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
      <DialogFocusFallback value={firstField}>
        <ApprovalConfirmDialog editor={editor} />
        <ConnectorChoiceDialogs editor={editor} />
      </DialogFocusFallback>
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
