import { useMemo, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { CodeInput } from "../../kit/code-input";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { useFormat } from "../../store/use-format";
import { nextCronOccurrence } from "../cron";
import { cronPresets, presetForCron, type CronChoice } from "./cron-presets";

export { cronPresets, isValidCron, presetForCron } from "./cron-presets";

const CHOICES: readonly CronChoice[] = [...cronPresets.map((preset) => preset.id), "custom"];

const PREVIEW_FORMAT: Intl.DateTimeFormatOptions = {
  weekday: "short",
  day: "2-digit",
  month: "short",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
};

export interface CronSchedulePickerProps {
  value: string;
  onChange: (value: string) => void;
  id?: string;
  className?: string;
}

/** A preset or a custom expression, with the next run it gives. */
export function CronSchedulePicker({ value, onChange, id, className }: CronSchedulePickerProps) {
  const { t } = useI18n("kpi");
  const { formatDate } = useFormat();
  // Set from the value once; afterwards only the user's choice moves it.
  const [choice, setChoice] = useState<CronChoice>(() => presetForCron(value));
  const trimmed = value.trim();
  // Worked out when the text changes, not on a timer.
  const next = useMemo(
    () => (trimmed === "" ? null : nextCronOccurrence(trimmed, new Date())),
    [trimmed],
  );
  const label = (key: CronChoice) => t(`kpi:cronPreset.${key}`);

  return (
    <div data-slot="cron-schedule-picker" className={cn("space-y-2", className)}>
      <Select
        value={choice}
        onValueChange={(picked) => {
          if (!picked) return;
          const nextChoice = picked as CronChoice;
          setChoice(nextChoice);
          const preset = cronPresets.find((row) => row.id === nextChoice);
          if (preset) onChange(preset.expr);
        }}
      >
        <SelectTrigger aria-label={t("kpi:cron")} className="w-full">
          <SelectValue>{(current: CronChoice) => label(current ?? "custom")}</SelectValue>
        </SelectTrigger>
        <SelectContent>
          {CHOICES.map((key) => (
            <SelectItem key={key} value={key}>
              {label(key)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <CodeInput
        id={id}
        value={value}
        placeholder="0 9 * * *"
        disabled={choice !== "custom"}
        className={cn(choice !== "custom" && "opacity-60")}
        onChange={(event) => onChange(event.target.value)}
      />
      {trimmed !== "" &&
        (next ? (
          <p className="text-xs text-muted-foreground">
            {t("kpi:cronNextRun", { when: formatDate(next, PREVIEW_FORMAT) })}
          </p>
        ) : (
          <p className="text-xs text-red">{t("kpi:cronInvalid")}</p>
        ))}
    </div>
  );
}
