import { cn } from "../../kit/cn";
import type { ConflictLine } from "./conflict-lines";

export function ConflictColumn({
  title,
  lines,
  tone,
}: {
  title: string;
  lines: ConflictLine[];
  tone: "local" | "incoming";
}) {
  return (
    <div
      data-tone={tone}
      className={cn(
        "flex min-w-0 flex-1 flex-col gap-1 rounded-lg border p-3 text-xs",
        tone === "incoming" ? "border-amber/50 bg-amber/5" : "border-border",
      )}
    >
      <h4 className="mb-1 font-medium">{title}</h4>
      {lines.map((line) => (
        <p key={line.label} className="break-words">
          <span className="text-muted-foreground">{line.label}: </span>
          {line.value}
        </p>
      ))}
    </div>
  );
}
