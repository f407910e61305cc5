import { memo, useRef } from "react";
import { CheckCircle2Icon, ChevronRightIcon, XCircleIcon } from "lucide-react";
import { badgeVariants } from "../../kit/badge";
import { cn } from "../../kit/cn";
import { formatShown } from "../../store/format-value";
import type { FetchLogItem } from "../../store/types";
import { useFormat } from "../../store/use-format";
import { LogOutputBlock } from "./log-output-block";

export interface LogRowProps {
  item: FetchLogItem;
  /** The second line of a successful run, already translated. */
  valueLabel: string;
  /** How long ago the run was, already worded. */
  age: string;
  open: boolean;
  onToggle: (id: string) => void;
}

const BADGE = cn(badgeVariants({ variant: "outline" }), "font-mono text-3xs uppercase");

function LogDetails({ item }: { item: FetchLogItem }) {
  const { formatDate, formatTime } = useFormat();
  return (
    <div className="space-y-3 px-4 pt-1 pb-4 pl-12">
      <div className="font-mono text-2xs text-muted-foreground">
        {formatDate(new Date(item.timestamp))} {formatTime(item.timestamp)}
      </div>
      {item.httpStatus !== undefined && (
        <div className="text-xs">
          HTTP Status: <span className="font-mono">{String(item.httpStatus)}</span>
        </div>
      )}
      {item.stdout && <LogOutputBlock title="stdout">{String(item.stdout)}</LogOutputBlock>}
      {item.stderr && (
        <LogOutputBlock title="stderr" tone="error">
          {String(item.stderr)}
        </LogOutputBlock>
      )}
      {item.body && <LogOutputBlock title="body">{String(item.body)}</LogOutputBlock>}
    </div>
  );
}

/**
 * One run: a summary line that opens its diagnostics. Rows take their texts from the page and
 * hold no hooks of their own until opened: a full log has 500 of them.
 */
export const LogRow = memo(function LogRow({ item, valueLabel, age, open, onToggle }: LogRowProps) {
  // The details are built on first opening and then kept, so closing can animate.
  const opened = useRef(false);
  opened.current ||= open;
  const success = item.success === true;
  return (
    <div
      data-slot="log-row"
      data-id={item.id}
      className="[contain-intrinsic-size:auto_3.5rem] [content-visibility:auto]"
    >
      <button
        type="button"
        aria-expanded={open}
        onClick={() => onToggle(item.id)}
        className="flex w-full items-center gap-3 px-4 py-3 text-left transition-colors hover:bg-muted/30"
      >
        <ChevronRightIcon
          className={cn(
            "size-4 shrink-0 text-muted-foreground transition-transform duration-250 ease-in-out",
            open && "rotate-90",
          )}
        />
        {success ? (
          <CheckCircle2Icon data-result="success" className="size-4 shrink-0 text-emerald" />
        ) : (
          <XCircleIcon data-result="error" className="size-4 shrink-0 text-red" />
        )}
        <div className="min-w-0 flex-1">
          <div className="truncate font-semibold">{String(item.kpiName)}</div>
          <div
            className={cn(
              "truncate font-mono text-2xs",
              success ? "text-muted-foreground" : "text-red",
            )}
          >
            {success ? valueLabel : String(item.error)}
          </div>
        </div>
        <span data-slot="badge" className={BADGE}>
          {String(item.source)}
        </span>
        <span className="shrink-0 font-mono text-2xs text-muted-foreground">
          {formatShown(item.durationMs, "ms")} ms
        </span>
        <span className="w-24 shrink-0 text-right text-2xs text-muted-foreground">{age}</span>
      </button>
      <div
        inert={!open}
        aria-hidden={!open}
        className={cn(
          "grid transition-[grid-template-rows] duration-250 ease-in-out",
          open ? "grid-rows-[1fr]" : "grid-rows-[0fr]",
        )}
      >
        <div className="overflow-hidden">{opened.current && <LogDetails item={item} />}</div>
      </div>
    </div>
  );
});
