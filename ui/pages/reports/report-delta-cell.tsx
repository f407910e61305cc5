import { MinusIcon, TrendingDownIcon, TrendingUpIcon } from "lucide-react";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import { formatPercent } from "../../store/format-value";
import { statusStyle, type ValueDelta } from "../../store/kpi-status";

/** The change against about a week earlier, or a muted dash when there is none. */
export function ReportDeltaCell({ delta }: { delta: ValueDelta | null }) {
  const { t } = useI18n("reports");
  if (!delta) {
    return (
      <div
        data-slot="delta"
        className="flex w-24 items-center justify-end gap-1 text-muted-foreground"
      >
        <MinusIcon className="size-3.5" />
        {t("noChange")}
      </div>
    );
  }
  const rising = delta.delta >= 0;
  const colour = statusStyle(delta.isGood ? "on-track" : "off-track")?.text;
  return (
    <div
      data-slot="delta"
      data-good={delta.isGood}
      title={t("vs7dAgo")}
      className={cn("flex w-24 items-center justify-end gap-1 font-mono text-sm", colour)}
    >
      {rising ? <TrendingUpIcon className="size-3.5" /> : <TrendingDownIcon className="size-3.5" />}
      {`${rising ? "+" : ""}${formatPercent(delta.percent, 1)}`}
    </div>
  );
}
