import { CheckIcon, TriangleAlertIcon } from "lucide-react";
import { cn } from "../../kit/cn";

/** Amber triangle for a connection that needs attention, else an emerald check. */
export function AttentionMark({
  attention,
  className,
}: {
  attention: boolean;
  className?: string;
}) {
  const Icon = attention ? TriangleAlertIcon : CheckIcon;
  return (
    <Icon
      data-attention={attention}
      aria-hidden
      className={cn(attention ? "text-amber" : "text-emerald", className)}
    />
  );
}
