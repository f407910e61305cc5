import { memo, useCallback, useMemo, useRef, useState } from "react";
import { PencilIcon, Trash2Icon } from "lucide-react";
import { Card, CardHeader, CardTitle } from "../../kit/card";
import { cn } from "../../kit/cn";
import { InfoTip } from "../../kit/info-tip";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { deleteEntry } from "../../store/mutations";
import { useFormat } from "../../store/use-format";
import { GAP_TEXT_CLASS } from "../charts/ideal-gap";
import { errorMessage } from "../error-message";
import { formatShown } from "../../store/format-value";
import { EntryValueDialog } from "./entry-value-dialog";
import { historyRows, type HistoryRow } from "./history-rows";

const iconButton =
  "inline-flex size-6 items-center justify-center rounded-md text-muted-foreground transition-colors hover:bg-surface/6";
const editButton = cn(iconButton, "hover:text-cyan");
const deleteButton = cn(iconButton, "hover:text-red");
const ROW_DATE: Intl.DateTimeFormatOptions = {
  weekday: "short",
  day: "numeric",
  month: "short",
  year: "numeric",
};

// Each row's two icons point at one drawing of each: a hundred rows stay a few elements each.
const PENCIL = "history-row-pencil";
const TRASH = "history-row-trash";

function RowIconSymbols() {
  return (
    <svg width={0} height={0} className="absolute" aria-hidden>
      <symbol id={PENCIL} viewBox="0 0 24 24">
        <PencilIcon />
      </symbol>
      <symbol id={TRASH} viewBox="0 0 24 24">
        <Trash2Icon />
      </symbol>
    </svg>
  );
}

function RowIcon({ id }: { id: string }) {
  return (
    <svg className="size-3.5" aria-hidden>
      <use href={`#${id}`} />
    </svg>
  );
}

interface Editing {
  date: string;
  value: number;
}

/** The KPI's recorded days, newest first, with a way to change or delete each day's value. */
export const KpiHistoryTable = memo(function KpiHistoryTable({ kpi }: { kpi: EnrichedKpi }) {
  const { t } = useI18n(["dashboard", "kpi"]);
  const { formatDate } = useFormat();
  const [editing, setEditing] = useState<Editing | null>(null);
  const rows = useMemo(
    () => historyRows(kpi).map((row) => ({ ...row, label: formatDate(row.date, ROW_DATE) })),
    [kpi, formatDate],
  );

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

  // The memoised rows get one handler for the table's life, calling the newest closure.
  const latestRemove = useRef(remove);
  latestRemove.current = remove;
  const onDelete = useCallback(
    (date: string, label: string) => void latestRemove.current(date, label),
    [],
  );

  return (
    <Card className="glass" data-slot="history-table">
      <RowIconSymbols />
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
            {rows.map((row) => (
              <HistoryTableRow
                key={row.date}
                row={row}
                unit={kpi.unit}
                editLabel={t("kpi:editValue")}
                deleteLabel={t("kpi:deleteEntryTitle")}
                onEdit={setEditing}
                onDelete={onDelete}
              />
            ))}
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

interface HistoryTableRowProps {
  row: HistoryRow & { label: string };
  unit: string;
  editLabel: string;
  deleteLabel: string;
  onEdit: (editing: Editing) => void;
  onDelete: (date: string, label: string) => void;
}

const HistoryTableRow = memo(function HistoryTableRow({
  row,
  unit,
  editLabel,
  deleteLabel,
  onEdit,
  onDelete,
}: HistoryTableRowProps) {
  return (
    <tr
      data-date={row.date}
      className="border-b border-surface/4 transition-colors hover:bg-surface/3"
    >
      <td className="px-4 py-2 text-muted-foreground">{row.label}</td>
      <td className="px-4 py-2 text-right font-mono">{formatShown(row.value, unit)}</td>
      <td className="px-4 py-2 text-right font-mono text-muted-foreground/60">
        {formatShown(row.ideal, unit)}
      </td>
      <td
        data-slot="gap"
        data-tone={row.tone ?? undefined}
        className={`px-4 py-2 text-right font-mono ${row.tone ? GAP_TEXT_CLASS[row.tone] : "text-muted-foreground"}`}
      >
        {row.gapText}
      </td>
      <td className="px-2 py-2">
        <div className="flex justify-end gap-1">
          <button
            type="button"
            title={editLabel}
            aria-label={editLabel}
            className={editButton}
            onClick={() => onEdit({ date: row.date, value: row.value })}
          >
            <RowIcon id={PENCIL} />
          </button>
          <button
            type="button"
            title={deleteLabel}
            aria-label={deleteLabel}
            className={deleteButton}
            onClick={() => onDelete(row.date, row.label)}
          >
            <RowIcon id={TRASH} />
          </button>
        </div>
      </td>
    </tr>
  );
});
