import { cn } from "../../kit/cn";

export interface LogOutputBlockProps {
  title: string;
  children: string;
  tone?: "neutral" | "error";
}

/** A captioned block of raw output, kept as text with its line breaks. */
export function LogOutputBlock({ title, children, tone = "neutral" }: LogOutputBlockProps) {
  return (
    <div data-slot="log-output-block" className="space-y-1">
      <div className="text-[9px] font-semibold tracking-[0.1em] text-muted-foreground uppercase">
        {title}
      </div>
      <pre
        className={cn(
          "max-h-48 overflow-y-auto rounded-md bg-muted/40 p-2 font-mono text-2xs break-all whitespace-pre-wrap",
          tone === "error" ? "text-red" : "text-muted-foreground",
        )}
      >
        {children}
      </pre>
    </div>
  );
}
