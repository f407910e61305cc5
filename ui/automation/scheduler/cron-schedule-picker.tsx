import { Cron } from "croner";
import { CodeInput } from "../../kit/code-input";
import { useI18n } from "../../i18n/use-i18n";

// Stand-in until the schedule picker lands; the lead replaces it with the real one on merge.

export const cronPresets = [
  { id: "hourly", expr: "0 * * * *" },
  { id: "every6h", expr: "0 */6 * * *" },
  { id: "daily8", expr: "0 8 * * *" },
  { id: "daily9", expr: "0 9 * * *" },
  { id: "weekdays8", expr: "0 8 * * 1-5" },
] as const;

export function presetForCron(text: string): string {
  return cronPresets.find((preset) => preset.expr === text.trim())?.id ?? "custom";
}

export function isValidCron(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed === "") return false;
  try {
    new Cron(trimmed, { paused: true });
    return true;
  } catch {
    return false;
  }
}

export function CronSchedulePicker({
  value,
  onChange,
  id,
  className,
}: {
  value: string;
  onChange: (value: string) => void;
  id?: string;
  className?: string;
}) {
  const { t } = useI18n("kpi");
  return (
    <div className={className}>
      <CodeInput
        id={id}
        value={value}
        placeholder="0 9 * * *"
        onChange={(event) => onChange(event.target.value)}
      />
      {value.trim() !== "" && !isValidCron(value) && (
        <p className="mt-1 text-xs text-red">{t("cronInvalid")}</p>
      )}
    </div>
  );
}
