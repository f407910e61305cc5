import { clsx } from "clsx";

/**
 * A pulsing placeholder block; `className` gives its size and corners. It merges no classes:
 * the frame's first render shows it, before tailwind-merge is ready (`prepareClassMerge`).
 */
export function Skeleton({ className }: { className?: string }) {
  return (
    <div
      data-slot="skeleton"
      aria-hidden="true"
      className={clsx("animate-pulse bg-surface/6", className)}
    />
  );
}
