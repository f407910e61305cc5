import { cn } from "./cn";
import { statusClasses } from "./lib/status-classes";

/**
 * Starts a dot's pulse on the shared phase, so that a dot mounted later steps together with
 * the others: without hardware acceleration each step repaints the view.
 */
export function alignPulse(node: HTMLElement | null) {
  for (const animation of node?.getAnimations?.() ?? []) animation.startTime = 0;
}

export function StatusDot({ status, className }: { status: string; className?: string }) {
  const style = statusClasses(status);
  return (
    <div
      ref={alignPulse}
      data-slot="status-dot"
      data-status={status}
      className={cn("status-dot", style.dot, style.glow, className)}
    />
  );
}
