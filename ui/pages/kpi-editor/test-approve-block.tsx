import { PlayIcon } from "lucide-react";
import { FetchResultPanel } from "../../automation/fetch-result-panel";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiEditor } from "./use-kpi-editor";

/** Run test, approve, and the last result of an automatic source. */
export function TestApproveBlock({ editor }: { editor: KpiEditor }) {
  const { t } = useI18n("kpi");
  const { testing, approvable, approved, approvalKnown, lastResult } = editor;
  const testSucceeded = lastResult?.success === true;
  return (
    <div className="grid gap-2">
      <div className="flex justify-end gap-2">
        <Button variant="outline" disabled={testing} onClick={() => void editor.runTest()}>
          <PlayIcon />
          {t(testing ? "testing" : "runTest")}
        </Button>
        {approvable && (
          // Stays focusable once approved: focus returns here from the confirmation.
          <Button
            variant="outline"
            disabled={testing || approved || !approvalKnown}
            focusableWhenDisabled
            onClick={editor.requestApproval}
            className={cn(
              approved &&
                "border-emerald/20 bg-emerald/10 text-emerald aria-disabled:cursor-default aria-disabled:opacity-100",
              !approved &&
                testSucceeded &&
                "border-emerald/40 bg-emerald/20 text-emerald ring-2 ring-emerald/20 hover:bg-emerald/30",
            )}
          >
            {t(approved ? "approved" : "approve")}
          </Button>
        )}
      </div>
      {approvable && approvalKnown && testSucceeded && !approved && (
        <p className="rounded-md bg-emerald/10 px-3 py-1.5 text-xs text-emerald">
          {t("approveHint")}
        </p>
      )}
      {lastResult && <FetchResultPanel entry={lastResult} />}
    </div>
  );
}
