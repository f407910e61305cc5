import { useState } from "react";
import { LoaderCircleIcon, RefreshCwIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { navigateTo } from "../../shell/navigation";
import { pushToast, toast } from "../../shell/toast";
import { inDataBatch, notifyDataChanged } from "../../store/data-events";
import { errorText, refreshToast } from "./refresh-outcome";
import { useSupportsAutomation } from "../../shell/use-supports-automation";

/** Runs every automatic KPI once and reports the batch. */
export function RefreshAutoKpisButton() {
  const { t } = useI18n(["dashboard", "settings"]);
  const supported = useSupportsAutomation();
  const [running, setRunning] = useState(false);
  if (!supported) return null;

  const refresh = async () => {
    setRunning(true);
    try {
      // The runner (cron, connectors, sources) loads on the first press, not with the cards.
      // Each run logs (a change); the cards reload once, after the last.
      const { runAllAutoKpis } = await import("../../automation/runner");
      const results = await inDataBatch(runAllAutoKpis);
      notifyDataChanged();
      const outcome = refreshToast(results, navigateTo);
      pushToast(outcome.variant, outcome.title, outcome.options);
    } catch (error) {
      toast.error(t("autoKPIsWithErrors"), { description: errorText(error) });
    } finally {
      setRunning(false);
    }
  };

  const Icon = running ? LoaderCircleIcon : RefreshCwIcon;
  return (
    <button
      type="button"
      data-slot="refresh-auto-kpis"
      title={t("settings:fetchAutoKPIs")}
      disabled={running}
      onClick={() => void refresh()}
      className="inline-flex items-center gap-1.5 rounded-lg border border-transparent px-3 py-1.5 text-xs font-medium text-muted-foreground transition-colors hover:border-cyan/30 hover:bg-cyan/10 hover:text-cyan disabled:cursor-not-allowed disabled:opacity-50"
    >
      <Icon className={cn("size-3.5", running && "animate-spin")} />
      {t("refresh")}
    </button>
  );
}
