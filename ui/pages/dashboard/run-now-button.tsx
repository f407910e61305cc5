import { useState, type MouseEvent } from "react";
import { LoaderCircleIcon, PlayIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { navigateTo } from "../../shell/navigation";
import { toast } from "../../shell/toast";
import { notifyDataChanged } from "../../store/data-events";
import type { KpiDefinition } from "../../store/types";
import { formatShownWithUnit } from "../../store/format-value";
import { errorText } from "./refresh-outcome";
import { useSupportsAutomation } from "../../shell/use-supports-automation";

export interface RunNowButtonProps {
  kpi: KpiDefinition;
  variant?: "icon" | "pill";
  className?: string;
}

const LOOKS = {
  icon: "inline-flex size-7 items-center justify-center rounded-md text-muted-foreground/60 transition-colors hover:bg-cyan/10 hover:text-cyan disabled:opacity-40",
  pill: "inline-flex items-center gap-1.5 rounded-lg border border-transparent px-2.5 py-1 text-xs font-medium text-muted-foreground transition-colors hover:border-cyan/30 hover:bg-cyan/10 hover:text-cyan disabled:opacity-50",
};

/** Runs one automatic KPI now and reports the stored outcome. */
export function RunNowButton({ kpi, variant = "icon", className }: RunNowButtonProps) {
  const { t } = useI18n(["kpi", "common", "scheduler"]);
  const supported = useSupportsAutomation();
  const [running, setRunning] = useState(false);
  if (kpi.source === "manual" || !supported) return null;

  const run = async (event: MouseEvent) => {
    // The icon form sits inside the card's link: a press must not open the KPI page.
    event.preventDefault();
    event.stopPropagation();
    setRunning(true);
    try {
      // The runner (cron, connectors, sources) loads on the first press, not with the cards.
      const item = await (await import("../../automation/runner")).runKpiNow(kpi);
      notifyDataChanged();
      // The name as stored with the value: the KPI may have been renamed during the run.
      const name = item?.kpiName ?? kpi.name;
      if (item?.success) {
        toast.success(t("updated"), {
          description: `${name}: ${formatShownWithUnit(item.value, kpi.unit)}`,
        });
      } else {
        toast.error(t("runFailed"), {
          description: `${name}: ${item?.error ?? t("common:unknownError")}`,
          action: { label: t("scheduler:viewDetails"), onClick: () => navigateTo("/logs") },
        });
      }
    } catch (error) {
      toast.error(t("runFailed"), { description: errorText(error) });
    } finally {
      setRunning(false);
    }
  };

  const Icon = running ? LoaderCircleIcon : PlayIcon;
  return (
    <button
      type="button"
      data-slot="run-now-button"
      title={t("runNow")}
      aria-label={variant === "icon" ? t("runNow") : undefined}
      disabled={running}
      onClick={(event) => void run(event)}
      className={cn(LOOKS[variant], className)}
    >
      <Icon className={cn("size-3.5", running && "animate-spin")} />
      {variant === "pill" && t("runNow")}
    </button>
  );
}
