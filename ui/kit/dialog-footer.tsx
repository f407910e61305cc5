import type * as React from "react";
import { Button, type ButtonProps } from "./button";
import { cn } from "./cn";
import { useI18n } from "../i18n/use-i18n";

export type DialogFooterProps = React.ComponentProps<"div"> & {
  /** A "Cancel" button leading the row: its handler and look (ghost unless told). */
  cancel?: Omit<ButtonProps, "children">;
};

/** The row of a dialog's buttons at its end edge. */
export function DialogFooter({ className, cancel, children, ...props }: DialogFooterProps) {
  const { t } = useI18n();
  return (
    <div data-slot="dialog-footer" className={cn("flex justify-end gap-2", className)} {...props}>
      {cancel && (
        <Button type="button" variant="ghost" {...cancel}>
          {t("cancel")}
        </Button>
      )}
      {children}
    </div>
  );
}
