import { useState } from "react";
import { PenLineIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { Input } from "../../kit/input";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { todayKey } from "../../store/calendar-days";
import { recordEntry } from "../../store/mutations";
import { parseLocaleNumber } from "../../store/parse-locale-number";
import type { KpiDefinition } from "../../store/types";
import { errorMessage } from "../error-message";
import { editableValueText } from "./value-text";

export interface EntryValueDialogProps {
  kpi: Pick<KpiDefinition, "id" | "name" | "unit">;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The day to record; today when absent. */
  date?: string;
  /** Present: the day's value is being edited. */
  initialValue?: number;
}

/** Records one value of one KPI for one day; mounted afresh on every opening. */
export function EntryValueDialog({
  kpi,
  open,
  onOpenChange,
  date,
  initialValue,
}: EntryValueDialogProps) {
  const { t, i18n } = useI18n(["entry", "kpi"]);
  const editing = initialValue !== undefined;
  const language = i18n.language || "en";
  const [initialText] = useState(() => (editing ? editableValueText(initialValue, language) : ""));
  const [text, setText] = useState(initialText);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const day = date ?? todayKey();
  const parsed = parseLocaleNumber(text, language);
  const negative = text.trim() !== "" && !Number.isNaN(parsed) && parsed < 0;

  const save = async () => {
    if (saving) return;
    // An untouched text keeps the stored number exactly.
    const value = editing && text === initialText ? initialValue : parsed;
    if (text.trim() === "" || !Number.isFinite(value)) {
      setError(t("invalidNumber"));
      return;
    }
    setSaving(true);
    try {
      await recordEntry(kpi.id, day, value, { editing });
      toast.success(t("savedToast", { count: 1 }));
      onOpenChange(false);
    } catch (failure) {
      toast.error(t("saveFailed"), { description: errorMessage(failure) });
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="glass-strong sm:max-w-sm" data-testid="entry-value-dialog">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <PenLineIcon className="size-4 text-cyan" />
            {t(editing ? "kpi:editValue" : "kpi:addValue")}
          </DialogTitle>
        </DialogHeader>
        <div className="text-3xs font-semibold tracking-wider text-muted-foreground uppercase">
          {`${kpi.name} · ${t("date")}: ${day}`}
        </div>
        <form
          className="space-y-1.5"
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <div className="flex items-center gap-2">
            <Input
              autoFocus
              inputMode="decimal"
              className="font-mono"
              placeholder={t("valuePlaceholder")}
              value={text}
              onChange={(event) => {
                setText(event.target.value);
                setError(null);
              }}
            />
            <span className="text-sm text-muted-foreground">{kpi.unit}</span>
          </div>
          {error ? (
            <p role="alert" className="text-xs text-red">
              {error}
            </p>
          ) : (
            negative && <p className="text-xs text-amber">{t("negativeValueWarning")}</p>
          )}
          <DialogFooter
            className="pt-2"
            cancel={{ size: "sm", onClick: () => onOpenChange(false) }}
          >
            <Button type="submit" variant="cyan" size="sm" disabled={saving}>
              {t("common:save")}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
