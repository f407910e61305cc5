import { TriangleAlertIcon } from "lucide-react";
import { scanCommand } from "../../automation/source-guard";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiEditor } from "./use-kpi-editor";
import { systemTextKeys } from "../../shell/platform";

/** Shows what is about to be approved, with the warnings of a shell command. */
export function ApprovalConfirmDialog({ editor }: { editor: KpiEditor }) {
  const { t } = useI18n("kpi");
  const { form, confirmOpen, setConfirmOpen, saving, testing } = editor;
  const shell = form.source === "bash";
  const warnings = shell ? scanCommand(form.command) : [];
  return (
    <Dialog open={confirmOpen} onOpenChange={setConfirmOpen}>
      <DialogContent className="glass-strong sm:max-w-[28rem]">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <TriangleAlertIcon className="size-4 text-amber" />
            {t(shell ? "bashConfirmTitle" : "httpConfirmTitle")}
          </DialogTitle>
        </DialogHeader>
        <p className="text-sm text-muted-foreground">
          {t(shell ? systemTextKeys("bashConfirmBody") : "httpConfirmBody")}
        </p>
        <pre className="rounded-lg bg-muted p-3 font-mono text-xs break-all whitespace-pre-wrap">
          {shell ? form.command : `${form.httpUrl}\n${form.httpJsonPath}`}
        </pre>
        {warnings.length > 0 && (
          <div
            data-slot="command-warnings"
            className="flex gap-2 rounded-lg border border-red/30 bg-red/10 p-3 text-xs text-red"
          >
            <TriangleAlertIcon className="size-4 shrink-0" />
            <div>
              <p className="font-semibold">{t("suspiciousPatterns")}</p>
              <ul className="list-disc pl-4">
                {warnings.map(({ reasonKey }) => (
                  <li key={reasonKey}>{t(reasonKey)}</li>
                ))}
              </ul>
            </div>
          </div>
        )}
        <p className="text-xs text-muted-foreground">{t("trustOnly")}</p>
        <DialogFooter cancel={{ variant: "outline", onClick: () => setConfirmOpen(false) }}>
          <Button
            disabled={saving || testing}
            className="bg-amber text-white hover:bg-amber/90"
            onClick={() => void editor.confirmApproval()}
          >
            {t("approve")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
