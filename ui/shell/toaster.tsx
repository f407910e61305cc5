import { CircleAlertIcon, CircleCheckIcon, InfoIcon, XIcon } from "lucide-react";
import { cn } from "../kit/cn";
import { dismissToast, useToasts, type Toast, type ToastVariant } from "./toast";

// The tints are mixed into the page's background colour: the window draws no backdrop blur,
// and a translucent tint would let the page under a toast show through.
const LOOK: Record<
  ToastVariant,
  { panel: string; icon: typeof InfoIcon; iconClass: string; action: string }
> = {
  success: {
    panel: "border-emerald/25 bg-[color-mix(in_srgb,var(--emerald)_7%,var(--background))]",
    icon: CircleCheckIcon,
    iconClass: "text-emerald",
    action: "text-emerald",
  },
  error: {
    panel: "border-red/30 bg-[color-mix(in_srgb,var(--red)_7%,var(--background))]",
    icon: CircleAlertIcon,
    iconClass: "text-red",
    action: "text-red",
  },
  info: {
    panel: "border-cyan/25 bg-[color-mix(in_srgb,var(--cyan)_6%,var(--background))]",
    icon: InfoIcon,
    iconClass: "text-cyan",
    action: "text-cyan",
  },
};

function ToastItem({ toast }: { toast: Toast }) {
  const look = LOOK[toast.variant];
  const Icon = look.icon;
  return (
    <div
      role={toast.variant === "error" ? "alert" : "status"}
      data-slot="toast"
      data-variant={toast.variant}
      className={cn(
        "glass pointer-events-auto flex items-start gap-3 rounded-[0.75rem] border p-4 shadow-lg animate-in duration-250 ease-out fade-in-0 slide-in-from-bottom-2",
        look.panel,
      )}
    >
      <Icon className={cn("mt-0.5 size-4 shrink-0", look.iconClass)} />
      <div className="min-w-0 flex-1">
        <p className="text-sm font-semibold">{toast.title}</p>
        {toast.description && (
          <p className="mt-1 text-xs break-words text-muted-foreground">{toast.description}</p>
        )}
        {toast.action && (
          <button
            type="button"
            className={cn("mt-2 text-xs font-semibold underline", look.action)}
            onClick={() => {
              toast.action?.onClick();
              dismissToast(toast.id);
            }}
          >
            {toast.action.label}
          </button>
        )}
      </div>
      <button
        type="button"
        aria-label="Dismiss"
        className="shrink-0 text-muted-foreground/70 transition-colors hover:text-foreground"
        onClick={() => dismissToast(toast.id)}
      >
        <XIcon className="size-3.5" />
      </button>
    </div>
  );
}

/**
 * The page's toast column, rendered once by the frame. It sits at the bottom of the page
 * area's start side (above the narrow window's bottom navigation): the pages keep their
 * buttons in the header at the top right, and dialogs keep theirs at the end of their last
 * row, so a toast never covers the control pressed next. The newest is on top, so a toast
 * never moves under the pointer when another arrives.
 */
export function Toaster() {
  const toasts = useToasts();
  if (toasts.length === 0) return null;
  return (
    <div
      data-slot="toaster"
      className="pointer-events-none fixed right-[calc(env(safe-area-inset-right)+1.5rem)] bottom-[calc(env(safe-area-inset-bottom)+4.5rem)] left-[calc(env(safe-area-inset-left)+1.5rem)] z-100 mr-auto flex max-w-sm flex-col gap-2 lg:bottom-[calc(env(safe-area-inset-bottom)+1.5rem)] lg:left-[calc(env(safe-area-inset-left)+260px+1.5rem)]"
    >
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} />
      ))}
    </div>
  );
}
