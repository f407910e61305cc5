import { cn } from "../../kit/cn";
import { FoldedText } from "../folded-text";
import { FOLDED_CHARS } from "../text-parts";

export interface LogOutputBlockProps {
  title: string;
  children: string;
  tone?: "neutral" | "error";
}

/**
 * A captioned block of raw output, kept as text with its line breaks. The block scrolls, so
 * only an output longer than the log keeps (a hand-edited file) starts folded.
 */
export function LogOutputBlock({ title, children, tone = "neutral" }: LogOutputBlockProps) {
  return (
    <div data-slot="log-output-block" className="space-y-1">
      <div className="text-[9px] font-semibold tracking-[0.1em] text-muted-foreground uppercase">
        {title}
      </div>
      <FoldedText
        text={children}
        foldable={children.length > FOLDED_CHARS}
        className={cn(
          "max-h-48 overflow-y-auto rounded-md bg-muted/40 p-2 font-mono text-2xs break-all whitespace-pre-wrap",
          tone === "error" ? "text-red" : "text-muted-foreground",
        )}
      />
    </div>
  );
}
