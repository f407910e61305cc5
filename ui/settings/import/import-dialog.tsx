// Stand-in until the import dialog and the reconnect wizard land: applies without conflict
// choices (conflicts stay local) and asks for no credentials.
import { useEffect, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { applyImport, type ImportPreview, type ImportResult } from "../../store/import";
import type { Connection } from "../../store/types";

export function ImportDialog({
  content,
  onCancel,
  onDone,
}: {
  content: string;
  preview: ImportPreview;
  onCancel: () => void;
  onDone: (result: ImportResult) => void;
}) {
  const { t } = useI18n(["settings", "common"]);
  const [busy, setBusy] = useState(false);
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onCancel()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t("importDialogTitle")}</DialogTitle>
        </DialogHeader>
        <div className="flex justify-end gap-2">
          <Button variant="ghost" disabled={busy} onClick={onCancel}>
            {t("common:cancel")}
          </Button>
          <Button
            disabled={busy}
            onClick={() => {
              setBusy(true);
              void applyImport(content, { resolutions: {} }).then(onDone, () => setBusy(false));
            }}
          >
            {busy ? t("importApplying") : t("importApplyNow")}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function ReconnectWizard({ onDone }: { connections: Connection[]; onDone: () => void }) {
  useEffect(() => onDone(), [onDone]);
  return null;
}
