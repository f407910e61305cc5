import { TriangleAlertIcon } from "lucide-react";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";

/** Whether the scheduler will run this shell or HTTP source; neither until that is known. */
export function ApprovalBanner({ approved, known }: { approved: boolean; known: boolean }) {
  const { t } = useI18n("kpi");
  if (!known) {
    return (
      <div
        data-slot="approval-banner"
        data-approved="unknown"
        className="flex gap-3 rounded-lg border border-border p-3 text-sm text-muted-foreground"
      >
        {t("approvalBannerChecking")}
      </div>
    );
  }
  return (
    <div
      data-slot="approval-banner"
      data-approved={approved}
      className={cn(
        "flex gap-3 rounded-lg border p-3 text-sm",
        approved ? "border-emerald/30 bg-emerald/10" : "border-amber/30 bg-amber/10",
      )}
    >
      {approved ? (
        <span className="font-semibold text-emerald">✓</span>
      ) : (
        <TriangleAlertIcon className="mt-0.5 size-4 shrink-0 text-amber" />
      )}
      <div className="grid gap-1">
        <span className={cn("font-semibold", approved ? "text-emerald" : "text-amber")}>
          {t(approved ? "approvalBannerApprovedTitle" : "approvalBannerTitle")}
        </span>
        <span className="text-xs text-muted-foreground">
          {t(approved ? "approvalBannerApprovedBody" : "approvalBannerBody")}
        </span>
      </div>
    </div>
  );
}
