import { cn } from "./cn";
import { statusClasses } from "./lib/status-classes";

export function StatusDot({ status, className }: { status: string; className?: string }) {
  const style = statusClasses(status);
  return (
    <div
      data-slot="status-dot"
      data-status={status}
      className={cn("status-dot", style.dot, style.glow, className)}
    />
  );
}
