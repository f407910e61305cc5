import { Fragment } from "react";
import { Card, CardContent } from "../../kit/card";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import type { StatusChange } from "../../store/kpi-enrichment";
import { statusStyle } from "../../store/kpi-status";
import { useFormat } from "../../store/use-format";

/** The KPI's changes of rating as dated chips; the colour tells the rating. */
export function StatusChanges({ timeline }: { timeline: StatusChange[] }) {
  const { t } = useI18n("dashboard");
  const { formatDate } = useFormat();
  if (timeline.length <= 1) return null;
  return (
    <Card className="glass" data-slot="status-changes">
      <CardContent className="space-y-3">
        <div className="text-xs font-semibold text-muted-foreground">{t("statusChanges")}</div>
        <div className="flex flex-wrap items-center gap-1">
          {timeline.map((change, index) => {
            const style = statusStyle(change.status);
            return (
              <Fragment key={change.date}>
                {index > 0 && <span className="h-px w-3 bg-surface/15" />}
                <span
                  data-status={change.status}
                  className={cn(
                    "inline-flex items-center gap-1.5 rounded-full px-2 py-0.5 text-3xs font-medium",
                    style?.bg,
                    style?.text,
                  )}
                >
                  <span className={cn("size-1.5 rounded-full", style?.dot)} />
                  {formatDate(change.date, { day: "numeric", month: "short" })}
                </span>
              </Fragment>
            );
          })}
        </div>
      </CardContent>
    </Card>
  );
}
