// Stand-in until the KPI editor lands: confirms and deletes the KPI with its values.
import { useState } from "react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { deleteKpi } from "../../store/mutations";
import type { KpiDefinition } from "../../store/types";

export interface DeleteKpiDialogProps {
  kpi: KpiDefinition;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
}

export function DeleteKpiDialog({ kpi, open, onOpenChange, onDeleted }: DeleteKpiDialogProps) {
  const { t } = useI18n("kpi");
  const [deleting, setDeleting] = useState(false);
  const remove = async () => {
    setDeleting(true);
    try {
      await deleteKpi(kpi.id);
      toast.success(t("deleted"), { description: kpi.name });
      onOpenChange(false);
      onDeleted?.();
    } catch (error) {
      toast.error(t("deleteFailed"), { description: (error as Error)?.message ?? String(error) });
    } finally {
      setDeleting(false);
    }
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-sm">
        <DialogHeader>
          <DialogTitle>{t("delete")}</DialogTitle>
        </DialogHeader>
        <p className="text-sm text-muted-foreground">
          {t("deleteConfirmNamed", { name: kpi.name })}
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
