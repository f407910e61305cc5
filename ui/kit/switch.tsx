import type * as React from "react";
import { cn } from "./cn";

type SwitchAccent = "cyan" | "amber";

const TRACK_ON: Record<SwitchAccent, string> = { cyan: "bg-cyan/30", amber: "bg-amber/30" };
const KNOB_ON: Record<SwitchAccent, string> = {
  cyan: "translate-x-5 bg-cyan shadow-[0_0_8px_color-mix(in_oklab,var(--cyan)_50%,transparent)]",
  amber: "translate-x-5 bg-amber shadow-[0_0_8px_color-mix(in_oklab,var(--amber)_50%,transparent)]",
};

export type SwitchProps = Omit<React.ComponentProps<"button">, "onChange"> & {
  checked: boolean;
  onCheckedChange?: (checked: boolean) => void;
  accent?: SwitchAccent;
};

/** Controlled: a click reports the opposite state; the owner passes it back in. */
export function Switch({
  checked,
  onCheckedChange,
  accent = "cyan",
  className,
  onClick,
  ...props
}: SwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      data-slot="switch"
      data-state={checked ? "checked" : "unchecked"}
      className={cn(
        "relative inline-flex h-6 w-11 shrink-0 cursor-pointer rounded-full transition-colors duration-200 outline-none focus-visible:ring-3 focus-visible:ring-ring/50 disabled:cursor-not-allowed disabled:opacity-50",
        checked ? TRACK_ON[accent] : "bg-surface/10",
        className,
      )}
      onClick={(event) => {
        onClick?.(event);
        if (!event.defaultPrevented) onCheckedChange?.(!checked);
      }}
      {...props}
    >
      <span
        data-slot="switch-thumb"
        className={cn(
          "pointer-events-none absolute top-0.5 left-0.5 size-5 rounded-full transition-transform duration-200 ease-out",
          checked ? KNOB_ON[accent] : "bg-surface/30",
        )}
      />
    </button>
  );
}
