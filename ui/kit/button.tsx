import type * as React from "react";
import { Button as ButtonPrimitive } from "@base-ui/react/button";
import { mergeProps } from "@base-ui/react/merge-props";
import { useRender } from "@base-ui/react/use-render";
import { cva, type VariantProps } from "class-variance-authority";
import { cn } from "./cn";

export const buttonVariants = cva(
  "inline-flex shrink-0 items-center justify-center rounded-lg border border-transparent bg-clip-padding text-sm font-medium whitespace-nowrap transition-all outline-none select-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/50 active:not-aria-[haspopup]:translate-y-px disabled:pointer-events-none disabled:opacity-50 aria-disabled:pointer-events-none aria-disabled:opacity-50 [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4",
  {
    variants: {
      variant: {
        default: "bg-primary text-primary-foreground",
        outline:
          "border-border bg-transparent hover:bg-muted hover:text-foreground aria-expanded:bg-muted aria-expanded:text-foreground",
        secondary: "bg-muted text-foreground hover:bg-muted/80",
        ghost:
          "hover:bg-muted hover:text-foreground aria-expanded:bg-muted aria-expanded:text-foreground",
        destructive:
          "bg-red/10 text-red hover:bg-red/20 focus-visible:border-red/40 focus-visible:ring-red/20",
        link: "text-primary underline-offset-4 hover:underline",
        cyan: "border-cyan/30 bg-cyan/20 font-semibold text-cyan hover:bg-cyan/30",
        purple: "border-purple/30 bg-purple/20 font-semibold text-purple hover:bg-purple/30",
      },
      size: {
        default: "h-8 gap-1.5 px-2.5",
        xs: "h-6 gap-1 rounded-[min(var(--radius-md),10px)] px-2 text-xs [&_svg:not([class*='size-'])]:size-3",
        sm: "h-7 gap-1 rounded-[min(var(--radius-md),12px)] px-2.5 text-[0.8rem] [&_svg:not([class*='size-'])]:size-3.5",
        lg: "h-9 gap-1.5 px-3",
        icon: "size-8",
        "icon-xs":
          "size-6 rounded-[min(var(--radius-md),10px)] [&_svg:not([class*='size-'])]:size-3",
        "icon-sm": "size-7 rounded-[min(var(--radius-md),12px)]",
        "icon-lg": "size-9",
        cta: "h-9 gap-2 rounded-xl px-4 text-sm",
      },
    },
    defaultVariants: { variant: "default", size: "default" },
  },
);

export type ButtonProps = Omit<ButtonPrimitive.Props, "className"> &
  VariantProps<typeof buttonVariants> & { className?: string };

type LookProps = Pick<ButtonProps, "className" | "variant" | "size">;

function lookProps({ className, variant = "default", size = "default" }: LookProps) {
  return {
    "data-slot": "button",
    "data-variant": variant,
    "data-size": size,
    className: cn(buttonVariants({ variant, size }), className),
  };
}

// Another element drawn with the button's look keeps its own role: a router link stays a
// link for assistive technology and the keyboard.
function ButtonLook({ render, ...props }: ButtonProps) {
  const { className, variant, size, focusableWhenDisabled: _, ...rest } = props;
  return useRender({
    render: render as useRender.RenderProp,
    defaultTagName: "button",
    props: mergeProps<"button">(
      lookProps({ className, variant, size }),
      rest as React.ComponentProps<"button">,
    ),
  });
}

/** With `render` (a router link, say) the look is drawn on another element. */
export function Button({ className, variant, size, render, nativeButton, ...props }: ButtonProps) {
  if (render !== undefined && nativeButton === undefined) {
    return (
      <ButtonLook render={render} className={className} variant={variant} size={size} {...props} />
    );
  }
  return (
    <ButtonPrimitive
      {...lookProps({ className, variant, size })}
      render={render}
      nativeButton={nativeButton}
      {...props}
    />
  );
}
