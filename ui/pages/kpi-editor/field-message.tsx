import type * as React from "react";
import { cn } from "../../kit/cn";

/** Border of a field whose message stands. */
export const invalidField = "border-red/60 focus-visible:border-red focus-visible:ring-red/20";

export function FieldLabel({ className, ...props }: React.ComponentProps<"label">) {
  return (
    <label className={cn("text-xs font-medium text-muted-foreground", className)} {...props} />
  );
}

/** The red message under a field, or the help text when there is none. */
export function FieldMessage({ message, help }: { message?: string; help?: string }) {
  if (message) return <p className="text-xs text-red">{message}</p>;
  return help ? <p className="text-xs text-muted-foreground">{help}</p> : null;
}
