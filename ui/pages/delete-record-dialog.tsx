import { useRef, useState } from "react";
import { useI18n } from "../i18n/use-i18n";
import { Button } from "../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../kit/dialog";
import { DialogFooter } from "../kit/dialog-footer";
import { toast } from "../shell/toast";
import { errorMessage } from "./error-message";

export interface DeleteRecordDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
  /** The record's name, in the question and in the toasts. */
  name: string;
  /** Texts of the record's namespace: "delete", "deleteConfirmNamed", "deleted", "deleteFailed". */
  namespace: string;
  remove: () => Promise<void>;
  testId?: string;
}

/** Asks once more, then deletes; the outcome is a toast naming the record. */
export function DeleteRecordDialog({
  open,
  onOpenChange,
  onDeleted,
  name,
  namespace,
  remove,
  testId,
}: DeleteRecordDialogProps) {
  const { t } = useI18n([namespace, "common"]);
  const [deleting, setDeleting] = useState(false);
  // A second click before the button is disabled must not start a second deletion.
  const busy = useRef(false);

  const confirm = async () => {
    if (busy.current) return;
    busy.current = true;
    setDeleting(true);
    try {
      await remove();
      toast.info(t("deleted"), { description: name });
      onOpenChange(false);
      onDeleted?.();
    } catch (failure) {
      toast.error(t("deleteFailed"), { description: errorMessage(failure) });
      onOpenChange(false);
    } finally {
      busy.current = false;
      setDeleting(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-sm" data-testid={testId}>
        <DialogHeader>
          <DialogTitle>{t("delete")}</DialogTitle>
        </DialogHeader>
        <p className="text-sm text-muted-foreground">{t("deleteConfirmNamed", { name })}</p>
        <DialogFooter cancel={{ onClick: () => onOpenChange(false) }}>
          <Button variant="destructive" disabled={deleting} onClick={() => void confirm()}>
            {t("common:delete")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
