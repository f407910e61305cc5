import type * as React from "react";
import { createContext, useContext, useState } from "react";
import { Dialog as DialogPrimitive } from "@base-ui/react/dialog";
import { XIcon } from "lucide-react";
import { Button } from "./button";
import { cn } from "./cn";

const OpenerContext = createContext<HTMLElement | null>(null);

/**
 * Where focus goes when a dialog inside closes and its opener is gone or disabled (a step
 * that replaced the opener, a list that no longer shows it): an element, or false when the
 * provider has moved focus itself.
 */
export const DialogFocusFallback = createContext<(() => HTMLElement | false | null) | null>(null);

function focusedElement(): HTMLElement | null {
  const active = typeof document === "undefined" ? null : document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

/**
 * Modal: Escape and outside clicks only ask the owner to close through onOpenChange. Focus
 * stays inside while open and returns to what opened it.
 */
export function Dialog(props: DialogPrimitive.Root.Props) {
  // Taken while rendering the opening: a field with autoFocus in the dialog takes focus
  // before any effect runs, and the primitive would return focus to that field once it is
  // gone, that is to the document, when the dialog was opened without a Trigger.
  const [opened, setOpened] = useState(false);
  const [opener, setOpener] = useState<HTMLElement | null>(null);
  const open = props.open === true;
  if (open !== opened) {
    setOpened(open);
    if (open) setOpener(focusedElement());
  }
  return (
    <OpenerContext value={opener}>
      <DialogPrimitive.Root data-slot="dialog" {...props} />
    </OpenerContext>
  );
}

export function DialogContent({
  className,
  children,
  showCloseButton = true,
  finalFocus,
  ...props
}: Omit<DialogPrimitive.Popup.Props, "className"> & {
  className?: string;
  showCloseButton?: boolean;
}) {
  const opener = useContext(OpenerContext);
  const fallback = useContext(DialogFocusFallback);
  const returnFocus = () => {
    if (opener?.isConnected && !opener.matches(":disabled")) return opener;
    return fallback?.() ?? true;
  };
  return (
    <DialogPrimitive.Portal data-slot="dialog-portal">
      <DialogPrimitive.Backdrop
        data-slot="dialog-overlay"
        className="fixed inset-0 isolate z-50 bg-black/10 duration-250 ease-out supports-backdrop-filter:backdrop-blur-xs data-open:animate-in data-open:fade-in-0 data-closed:animate-out data-closed:fade-out-0 data-closed:duration-200 data-closed:ease-in"
      />
      <DialogPrimitive.Popup
        // Narrower than the window by a margin whatever width a dialog asks for.
        data-slot="dialog-content"
        className={cn(
          "fixed top-1/2 left-1/2 z-50 grid w-[calc(100%-2rem)] -translate-x-1/2 -translate-y-1/2 gap-4 rounded-xl bg-popover p-4 text-sm text-popover-foreground ring-1 ring-foreground/10 outline-none duration-250 ease-out sm:max-w-sm data-open:animate-in data-open:fade-in-0 data-open:zoom-in-95 data-closed:animate-out data-closed:fade-out-0 data-closed:zoom-out-95 data-closed:duration-200 data-closed:ease-in",
          className,
        )}
        finalFocus={finalFocus ?? returnFocus}
        {...props}
      >
        {children}
        {showCloseButton && (
          <DialogPrimitive.Close
            data-slot="dialog-close"
            render={<Button variant="ghost" size="icon-sm" className="absolute top-2 right-2" />}
          >
            <XIcon />
            <span className="sr-only">Close</span>
          </DialogPrimitive.Close>
        )}
      </DialogPrimitive.Popup>
    </DialogPrimitive.Portal>
  );
}

export function DialogHeader({ className, ...props }: React.ComponentProps<"div">) {
  return (
    <div data-slot="dialog-header" className={cn("flex flex-col gap-2", className)} {...props} />
  );
}

export function DialogTitle({
  className,
  ...props
}: Omit<DialogPrimitive.Title.Props, "className"> & { className?: string }) {
  return (
    <DialogPrimitive.Title
      data-slot="dialog-title"
      className={cn("font-sans text-base leading-none font-medium", className)}
      {...props}
    />
  );
}
