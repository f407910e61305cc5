import type * as React from "react";
import { cn } from "./cn";
import { CODE_FIELD_ATTRIBUTES, normalizeFieldOnBlur } from "./lib/code-field";

/** Multi-line counterpart of CodeInput, without the Input look. */
export function CodeTextarea({ className, onBlur, ...props }: React.ComponentProps<"textarea">) {
  return (
    <textarea
      {...props}
      {...CODE_FIELD_ATTRIBUTES}
      data-slot="code-textarea"
      className={cn("font-mono", className)}
      onBlur={(event) => {
        normalizeFieldOnBlur(event.currentTarget);
        onBlur?.(event);
      }}
    />
  );
}
