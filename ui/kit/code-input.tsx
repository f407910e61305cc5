import { Input, type InputProps } from "./input";
import { cn } from "./cn";
import { CODE_FIELD_ATTRIBUTES, normalizeFieldOnBlur } from "./lib/code-field";

/** Monospaced field for commands, URLs, JSON paths, headers and tokens. */
export function CodeInput({ className, onBlur, ...props }: InputProps) {
  return (
    <Input
      {...props}
      {...CODE_FIELD_ATTRIBUTES}
      className={cn("font-mono", className)}
      onBlur={(event) => {
        normalizeFieldOnBlur(event.currentTarget);
        onBlur?.(event);
      }}
    />
  );
}
