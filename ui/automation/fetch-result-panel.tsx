import { CheckCircle2Icon, XCircleIcon, XIcon } from "lucide-react";
import { useI18n } from "../i18n/use-i18n";
import { cn } from "../kit/cn";
import { formatExact, formatShown } from "../store/format-value";
import { ResultRow } from "./result-row";
import type { TestEntry } from "./source-tests";

export interface FetchResultPanelProps {
  entry: TestEntry;
  className?: string;
  onClose?: () => void;
}

function MetaPair({ label, value }: { label: string; value: string }) {
  return (
    <span>
      <span className="text-muted-foreground">{label}: </span>
      <span className="font-mono">{value}</span>
    </span>
  );
}

/** One run or test: the value or the failure, what was run, what came back, and how. */
export function FetchResultPanel({ entry, className, onClose }: FetchResultPanelProps) {
  const { t } = useI18n("kpi");
  const shell = entry.source === "bash";
  const { success, value } = entry;
  return (
    <div
      data-slot="fetch-result-panel"
      data-success={success}
      className={cn(
        "space-y-3 rounded-lg border p-3",
        success ? "border-emerald/30 bg-emerald/5" : "border-red/30 bg-red/5",
        className,
      )}
    >
      <div className="flex items-center gap-2">
        {success ? (
          <CheckCircle2Icon className="size-4 text-emerald" />
        ) : (
          <XCircleIcon className="size-4 text-red" />
        )}
        <span className="text-sm font-semibold">
          {success ? t("kpi:testPanel.parsedValue") : t("kpi:testFailed")}
        </span>
        {success && typeof value === "number" && (
          <span className="ml-auto font-mono text-sm text-emerald">
            {t("kpi:testPanel.preview", { value: formatExact(value) })}
          </span>
        )}
        {onClose && (
          <button
            type="button"
            aria-label={t("common:close")}
            onClick={onClose}
            className={cn("text-muted-foreground hover:text-foreground", !success && "ml-auto")}
          >
            <XIcon className="size-3.5" />
          </button>
        )}
      </div>
      {shell && entry.effectiveCommand && (
        <ResultRow
          label={t("kpi:testPanel.command")}
          value={entry.effectiveCommand}
          copyable
          monospace
        />
      )}
      {!shell && entry.effectiveUrl && (
        <ResultRow label={t("kpi:testPanel.url")} value={entry.effectiveUrl} copyable monospace />
      )}
      {shell && entry.stdout && (
        <ResultRow label={t("kpi:testPanel.output")} value={entry.stdout} collapsible monospace />
      )}
      {!shell && entry.body && (
        <ResultRow
          label={t("kpi:testPanel.responseBody")}
          value={entry.body}
          collapsible
          monospace
        />
      )}
      {shell && entry.stderr && entry.stderr.trim() !== "" && (
        <ResultRow
          label={t("kpi:testPanel.error")}
          value={entry.stderr}
          collapsible
          monospace
          red
        />
      )}
      {entry.error && <ResultRow label={t("kpi:testPanel.error")} value={entry.error} red />}
      <div data-slot="result-meta" className="flex flex-wrap gap-x-4 gap-y-1 text-3xs">
        {shell && entry.effectiveShell !== undefined && (
          <MetaPair label={t("kpi:testPanel.shell")} value={entry.effectiveShell} />
        )}
        {shell && entry.exitCode !== undefined && (
          <MetaPair label={t("kpi:testPanel.exitCode")} value={String(entry.exitCode)} />
        )}
        {!shell && entry.effectiveMethod !== undefined && (
          <MetaPair label={t("kpi:testPanel.method")} value={entry.effectiveMethod} />
        )}
        {!shell && entry.httpStatus !== undefined && (
          <MetaPair label={t("kpi:testPanel.httpStatus")} value={String(entry.httpStatus)} />
        )}
        <MetaPair
          label={t("kpi:testPanel.duration")}
          value={t("kpi:testPanel.durationMs", { ms: formatShown(entry.durationMs, "ms") })}
        />
      </div>
    </div>
  );
}
