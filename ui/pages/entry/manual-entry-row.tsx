import { memo } from "react";
import { CheckIcon, Loader2Icon } from "lucide-react";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import { useI18n } from "../../i18n/use-i18n";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { parseLocaleNumber } from "../../store/parse-locale-number";
import { KpiInfoLine } from "./kpi-info-line";

export interface ManualEntryRowProps {
  kpi: EnrichedKpi;
  text: string;
  onTextChange: (kpiId: string, text: string) => void;
  onSave: (kpi: EnrichedKpi) => void;
  saving: boolean;
  saved: boolean;
}

/** One manual KPI with a field for its value and a button that saves just this one. */
export const ManualEntryRow = memo(function ManualEntryRow({
  kpi,
  text,
  onTextChange,
  onSave,
  saving,
  saved,
}: ManualEntryRowProps) {
  const { t, i18n } = useI18n("entry");
  const negative = parseLocaleNumber(text, i18n.language) < 0;
  return (
    <div
      data-kpi={kpi.id}
      data-saved={saved}
      className={cn(
        "flex items-center gap-3 rounded-lg px-3 py-2.5 transition-colors",
        saved && "bg-emerald/5",
      )}
    >
      <div className="min-w-0 flex-1 space-y-1">
        <div className="truncate text-sm font-medium">{kpi.name}</div>
        <KpiInfoLine kpi={kpi} />
      </div>
      <Input
        aria-label={kpi.name}
        inputMode="decimal"
        placeholder={t("valuePlaceholder")}
        title={negative ? t("negativeValueWarning") : undefined}
        className={cn("w-28 text-right font-mono", negative && "border-amber")}
        value={text}
        onChange={(event) => onTextChange(kpi.id, event.target.value)}
      />
      <span className="w-10 text-xs text-muted-foreground">{kpi.unit}</span>
      <button
        type="button"
        aria-label={t("common:save")}
        disabled={saving || text === ""}
        className={cn(
          "inline-flex size-8 items-center justify-center rounded-lg border border-surface/10 text-muted-foreground transition-colors hover:text-emerald disabled:opacity-40",
          saved && "border-emerald/30 bg-emerald/15 text-emerald",
        )}
        onClick={() => onSave(kpi)}
      >
        {saving ? (
          <Loader2Icon className="size-4 animate-spin" />
        ) : (
          <CheckIcon className="size-4" />
        )}
      </button>
    </div>
  );
});
