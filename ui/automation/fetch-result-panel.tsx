// Stand-in until the source tests' result panel lands from its own branch.
import { CheckCircle2Icon, XCircleIcon, XIcon } from "lucide-react";
import { useI18n } from "../i18n/use-i18n";
import { cn } from "../kit/cn";
import type { TestEntry } from "./source-tests";

export function FetchResultPanel({
  entry,
  className,
  onClose,
}: {
  entry: TestEntry;
  className?: string;
  onClose?: () => void;
}) {
  const { t } = useI18n(["kpi", "common"]);
  const rows: [string, string | undefined][] = [
    [t("testPanel.url"), entry.effectiveUrl],
    [t("testPanel.responseBody"), entry.body],
    [t("testPanel.error"), entry.error],
  ];
  return (
    <div
      data-slot="fetch-result-panel"
      data-success={entry.success}
      className={cn(
        "rounded-lg border p-3 text-xs",
        entry.success ? "border-emerald/40 bg-emerald/5" : "border-red/40 bg-red/5",
        className,
      )}
    >
      <div className="flex items-center gap-2 font-medium">
        {entry.success ? (
          <CheckCircle2Icon className="size-4" />
        ) : (
          <XCircleIcon className="size-4" />
        )}
        <span>{entry.success ? t("testPanel.parsedValue") : t("testFailed")}</span>
        {entry.success && entry.value !== undefined && (
          <span className="ml-auto font-mono">
            {t("testPanel.preview", { value: entry.value })}
          </span>
        )}
        {onClose && (
          <button type="button" aria-label={t("common:close")} onClick={onClose}>
            <XIcon className="size-3.5" />
          </button>
        )}
      </div>
      {rows.map(([label, value]) =>
        value ? (
          <div key={label} className="mt-2">
            <div className="text-muted-foreground uppercase">{label}</div>
            <pre className="font-mono break-all whitespace-pre-wrap">{value}</pre>
          </div>
        ) : null,
      )}
      <div className="mt-2 text-muted-foreground">
        {entry.httpStatus !== undefined && `${t("testPanel.httpStatus")} ${entry.httpStatus} · `}
        {t("testPanel.duration")} {t("testPanel.durationMs", { ms: entry.durationMs })}
      </div>
    </div>
  );
}
