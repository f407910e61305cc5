import { cn } from "../kit/cn";
import { useI18n } from "../i18n/use-i18n";
import type { TestEntry } from "./source-tests";

// Stand-in until the result panel lands; the lead replaces it with the real one on merge.
export function FetchResultPanel({
  entry,
  className,
}: {
  entry: TestEntry;
  className?: string;
  onClose?: () => void;
}) {
  const { t } = useI18n("kpi");
  return (
    <div
      data-slot="fetch-result-panel"
      className={cn(
        "rounded-lg border p-3 text-xs",
        entry.success ? "border-emerald/30" : "border-red/30",
        className,
      )}
    >
      <div className="font-semibold">
        {entry.success ? t("testPanel.parsedValue") : t("testFailed")}
      </div>
      {entry.success && entry.value !== undefined && <div className="font-mono">{entry.value}</div>}
      {entry.error && <div className="text-red">{entry.error}</div>}
    </div>
  );
}
