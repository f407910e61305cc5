import { useRef, useState } from "react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { deleteKpi } from "../../store/mutations";
import type { KpiDefinition } from "../../store/types";

export interface DeleteKpiDialogProps {
  kpi: Pick<KpiDefinition, "id" | "name">;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
}

/** Asks once more, then removes the KPI with all its values. */
export function DeleteKpiDialog({ kpi, open, onOpenChange, onDeleted }: DeleteKpiDialogProps) {
  const { t } = useI18n("kpi");
  const [deleting, setDeleting] = useState(false);
  // A second click before the button is disabled must not start a second deletion.
  const busy = useRef(false);

  const remove = async () => {
    if (busy.current) return;
    busy.current = true;
    setDeleting(true);
    try {
      await deleteKpi(kpi.id);
      toast.info(t("deleted"), { description: kpi.name });
      onOpenChange(false);
      onDeleted?.();
    } catch (error) {
      toast.error(t("deleteFailed"), {
        description: error instanceof Error ? error.message : String(error),
      });
      onOpenChange(false);
    } finally {
      busy.current = false;
      setDeleting(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-[24rem]">
        <DialogHeader>
          <DialogTitle>{t("delete")}</DialogTitle>
        </DialogHeader>
        <p className="text-sm text-muted-foreground">
          {t("deleteConfirmNamed", { name: kpi.name })}
        </p>
        <div className="flex justify-end gap-2">
          <Button variant="outline" onClick={() => onOpenChange(false)}>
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
