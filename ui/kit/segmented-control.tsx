import type * as React from "react";
import { cva } from "class-variance-authority";
import { cn } from "./cn";

export type SegmentAccent = "cyan" | "purple" | "emerald" | "amber";

export interface SegmentOption<V extends string | number> {
  value: V;
  label: React.ReactNode;
  accent?: SegmentAccent;
}

const itemVariants = cva(
  "inline-flex items-center justify-center gap-2 border font-semibold transition-colors outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/50 disabled:pointer-events-none disabled:opacity-50",
  {
    variants: {
      size: {
        sm: "rounded-lg px-3 py-1 text-2xs",
        default: "rounded-lg px-4 py-1.5 text-xs",
      },
      selected: {
        true: "",
        false:
          "border-transparent bg-surface/2 text-muted-foreground hover:bg-surface/5 hover:text-foreground",
      },
      accent: { cyan: "", purple: "", emerald: "", amber: "" },
    },
    compoundVariants: [
      { selected: true, accent: "cyan", className: "border-cyan/30 bg-cyan/10 text-cyan" },
      { selected: true, accent: "purple", className: "border-purple/30 bg-purple/10 text-purple" },
      {
        selected: true,
        accent: "emerald",
        className: "border-emerald/30 bg-emerald/10 text-emerald",
      },
      { selected: true, accent: "amber", className: "border-amber/30 bg-amber/10 text-amber" },
    ],
  },
);

export type SegmentedControlProps<V extends string | number> = Omit<
  React.ComponentProps<"div">,
  "onChange"
> & {
  options: readonly SegmentOption<V>[];
  value: V;
  onChange: (value: V) => void;
  size?: "sm" | "default";
  itemClassName?: string;
};

export function SegmentedControl<V extends string | number>({
  options,
  value,
  onChange,
  size = "default",
  className,
  itemClassName,
  ...props
}: SegmentedControlProps<V>) {
  return (
    <div
      role="radiogroup"
      data-slot="segmented-control"
      className={cn("flex items-center gap-1", className)}
      {...props}
    >
      {options.map((option) => {
        const selected = option.value === value;
        return (
          <button
            key={String(option.value)}
            type="button"
            role="radio"
            aria-checked={selected}
            data-slot="segmented-control-item"
            className={cn(
              itemVariants({ size, selected, accent: option.accent ?? "cyan" }),
              itemClassName,
            )}
            onClick={() => onChange(option.value)}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
