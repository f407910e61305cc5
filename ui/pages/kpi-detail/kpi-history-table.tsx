import { memo, useState } from "react";
import { PencilIcon, Trash2Icon } from "lucide-react";
import { Card, CardHeader, CardTitle } from "../../kit/card";
import { cn } from "../../kit/cn";
import { InfoTip } from "../../kit/info-tip";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { formatValue } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { deleteEntry } from "../../store/mutations";
import { useFormat } from "../../store/use-format";
import { GAP_TEXT_CLASS, gapLabel } from "../charts/ideal-gap";
import { errorMessage } from "../error-message";
import { EntryValueDialog } from "./entry-value-dialog";
import { historyRows } from "./history-rows";

const iconButton =
  "inline-flex size-6 items-center justify-center rounded-md text-muted-foreground transition-colors hover:bg-surface/6";

/** The KPI's recorded days, newest first, with a way to change or delete each day's value. */
export const KpiHistoryTable = memo(function KpiHistoryTable({ kpi }: { kpi: EnrichedKpi }) {
  const { t } = useI18n(["dashboard", "kpi"]);
  const { formatDate } = useFormat();
  const [editing, setEditing] = useState<{ date: string; value: number } | null>(null);

  const remove = async (date: string, label: string) => {
    // The message box's binding is only needed here, so it loads on first use.
    const { confirm } = await import("../../bridge/dialog");
    const confirmed = await confirm(t("kpi:deleteEntryConfirm", { date: label }), {
      title: t("kpi:deleteEntryTitle"),
      kind: "warning",
    });
    if (!confirmed) return;
    try {
      await deleteEntry(kpi.id, date);
      toast.success(t("kpi:entryDeleted"));
    } catch (failure) {
      toast.error(t("kpi:deleteFailed"), { description: errorMessage(failure) });
    }
  };

  return (
    <Card className="glass" data-slot="history-table">
      <CardHeader>
        <CardTitle>{t("history")}</CardTitle>
      </CardHeader>
      <div className="max-h-[400px] overflow-y-auto">
        <table className="w-full text-sm">
          <thead className="sticky top-0 bg-card/95 backdrop-blur">
            <tr className="border-b border-surface/6 text-3xs tracking-wider text-muted-foreground uppercase">
              <th className="px-4 py-2 text-left font-medium">{t("date")}</th>
              <th className="px-4 py-2 text-right font-medium">{t("value")}</th>
              <th className="px-4 py-2 text-right font-medium">
                <span className="inline-flex items-center gap-1">
                  {t("ideal")}
                  <InfoTip content={t("kpi:idealTooltip")} />
                </span>
              </th>
              <th className="px-4 py-2 text-right font-medium">{t("gap")}</th>
              <th className="w-16 px-2 py-2" aria-label={t("common:edit")} />
            </tr>
          </thead>
          <tbody>
            {historyRows(kpi).map((row) => {
              const label = formatDate(row.date, {
                weekday: "short",
                day: "numeric",
                month: "short",
                year: "numeric",
              });
              return (
                <tr
                  key={row.date}
                  data-date={row.date}
                  className="border-b border-surface/4 transition-colors hover:bg-surface/3"
                >
                  <td className="px-4 py-2 text-muted-foreground">{label}</td>
                  <td className="px-4 py-2 text-right font-mono">
                    {formatValue(row.value, kpi.unit)}
                  </td>
                  <td className="px-4 py-2 text-right font-mono text-muted-foreground/60">
                    {formatValue(row.ideal, kpi.unit)}
                  </td>
                  <td
                    data-slot="gap"
                    data-tone={row.tone}
                    className={cn("px-4 py-2 text-right font-mono", GAP_TEXT_CLASS[row.tone])}
                  >
                    {gapLabel(row.gap)}
                  </td>
                  <td className="px-2 py-2">
                    <div className="flex justify-end gap-1">
                      <button
                        type="button"
                        title={t("kpi:editValue")}
                        aria-label={t("kpi:editValue")}
                        className={cn(iconButton, "hover:text-cyan")}
                        onClick={() => setEditing({ date: row.date, value: row.value })}
                      >
                        <PencilIcon className="size-3.5" />
                      </button>
                      <button
                        type="button"
                        title={t("kpi:deleteEntryTitle")}
                        aria-label={t("kpi:deleteEntryTitle")}
                        className={cn(iconButton, "hover:text-red")}
                        onClick={() => void remove(row.date, label)}
                      >
                        <Trash2Icon className="size-3.5" />
                      </button>
                    </div>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {editing && (
        <EntryValueDialog
          kpi={kpi}
          open
          onOpenChange={(open) => !open && setEditing(null)}
          date={editing.date}
          initialValue={editing.value}
        />
      )}
    </Card>
  );
});
