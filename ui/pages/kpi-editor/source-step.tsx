import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiSource } from "../../store/types";
import { ACCENT_TINT, offeredSources } from "./source-options";
import { useSupportsAutomation } from "../../shell/use-supports-automation";
import { systemTextKeys } from "../../shell/platform";

/** The first step of a new KPI: where its values come from. */
export function SourceStep({
  onChoose,
  onCancel,
}: {
  onChoose: (source: KpiSource) => void;
  onCancel: () => void;
}) {
  const { t } = useI18n("kpi");
  const shell = useSupportsAutomation();
  return (
    <div className="grid gap-4 animate-in fade-in-0 duration-250" data-slot="kpi-source-step">
      <p className="text-sm text-muted-foreground">{t("sourceStepIntro")}</p>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        {offeredSources(shell, "manual").map(({ source, icon: Icon, accent }) => (
          <button
            key={source}
            type="button"
            data-source={source}
            onClick={() => onChoose(source)}
            className="flex items-start gap-3 rounded-xl border border-border p-4 text-left transition-colors hover:bg-muted focus-visible:ring-3 focus-visible:ring-ring/50 focus-visible:outline-none"
          >
            <span
              className={cn(
                "flex size-9 shrink-0 items-center justify-center rounded-lg",
                ACCENT_TINT[accent],
              )}
            >
              <Icon className="size-4" />
            </span>
            <span className="grid gap-1">
              <span className="font-semibold">{t(`source_${source}`)}</span>
              <span className="text-xs text-muted-foreground">
                {t(systemTextKeys(`source_${source}_desc`))}
              </span>
            </span>
          </button>
        ))}
      </div>
      <div className="flex justify-end">
        <Button variant="outline" onClick={onCancel}>
          {t("common:cancel")}
        </Button>
      </div>
    </div>
  );
}
