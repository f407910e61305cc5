import { CheckIcon, CopyIcon } from "lucide-react";
import { useI18n } from "../i18n/use-i18n";
import { cn } from "../kit/cn";
import { FoldedText } from "./folded-text";
import { textLines } from "./text-parts";
import { useCopied } from "./use-copied";

const LONG_CHARS = 400;
const FOLDED_LINES = 6;

export interface ResultRowProps {
  label: string;
  value: string;
  copyable?: boolean;
  collapsible?: boolean;
  monospace?: boolean;
  red?: boolean;
}

/** A labelled value of a run, shown strictly as text; long collapsible values start folded. */
export function ResultRow({ label, value, copyable, collapsible, monospace, red }: ResultRowProps) {
  const { t } = useI18n("kpi");
  const { copied, copy } = useCopied();

  const long = value.length > LONG_CHARS || textLines(value).length > FOLDED_LINES;

  return (
    <div data-slot="result-row" className="space-y-1">
      <div className="flex items-center justify-between gap-2">
        <span className="text-3xs font-semibold tracking-wider text-muted-foreground uppercase">
          {label}
        </span>
        {copyable && (
          <button
            type="button"
            onClick={() => copy(value)}
            className="inline-flex items-center gap-1 text-3xs text-muted-foreground hover:text-foreground"
          >
            {copied ? <CheckIcon className="size-3" /> : <CopyIcon className="size-3" />}
            {copied ? t("kpi:testPanel.copied") : t("kpi:testPanel.copy")}
          </button>
        )}
      </div>
      <FoldedText
        text={value}
        foldable={collapsible === true && long}
        maxLines={FOLDED_LINES}
        className={cn(
          "text-xs break-all whitespace-pre-wrap",
          monospace ? "font-mono" : "font-sans",
          red ? "text-red" : "text-foreground/90",
        )}
      />
    </div>
  );
}
