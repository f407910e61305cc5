import { CircleAlertIcon, CircleCheckIcon, InfoIcon, XIcon } from "lucide-react";
import { useLayoutEffect, useState } from "react";
import { cn } from "../kit/cn";
import { placeToasts, readToastField, type ToastPlace } from "./toast-placement";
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

function ToastItem({ toast, crowded }: { toast: Toast; crowded: boolean }) {
  const look = LOOK[toast.variant];
  const Icon = look.icon;
  return (
    <div
      role={toast.variant === "error" ? "alert" : "status"}
      data-slot="toast"
      data-variant={toast.variant}
      data-toast-id={toast.id}
      className={cn(
        // Crowded out, a toast lets a click through to what lies under it, but its buttons.
        crowded ? "[&_button]:pointer-events-auto" : "pointer-events-auto",
        "glass flex items-start gap-3 rounded-[0.75rem] border p-4 shadow-lg animate-in duration-250 ease-out fade-in-0 slide-in-from-bottom-2",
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

/** The column's width: the sidebar's in wide windows, where it stands in the sidebar's foot. */
function columnWidth(): number {
  const sidebar = document.querySelector("[data-slot=sidebar]");
  const wide = sidebar !== null && sidebar.getBoundingClientRect().width > 0;
  return wide ? 236 : Math.min(360, window.innerWidth - 24);
}

/**
 * Keeps the column where it meets no control (see `placeToasts`) while toasts show: again on
 * every change of the document, scroll, resize or finished animation, at most once a frame.
 */
function useToastPlace(column: HTMLDivElement | null) {
  const [place, setPlace] = useState<ToastPlace | null>(null);
  const [width, setWidth] = useState(360);
  useLayoutEffect(() => {
    if (!column) {
      setPlace(null);
      return;
    }
    let frame = 0;
    const measure = () => {
      frame = 0;
      // A new width changes the height too: measured again once the column has it.
      const fits = columnWidth();
      if (fits !== width) {
        setWidth(fits);
        return;
      }
      const height = column.getBoundingClientRect().height;
      setPlace((previous) => {
        const next = placeToasts(readToastField(column), width, height, previous);
        return previous &&
          next.left === previous.left &&
          next.bottom === previous.bottom &&
          next.layer === previous.layer
          ? previous
          : next;
      });
    };
    const later = () => {
      frame ||= requestAnimationFrame(measure);
    };
    measure();
    // The column's own place changes are no news; a toast coming or going is.
    const mutations = new MutationObserver((records) => {
      if (records.some((r) => r.type === "childList" || !column.contains(r.target))) later();
    });
    mutations.observe(document.body, { subtree: true, childList: true, attributes: true });
    const events = ["scroll", "resize", "animationend", "transitionend"] as const;
    for (const name of events)
      window.addEventListener(name, later, { capture: true, passive: true });
    return () => {
      cancelAnimationFrame(frame);
      mutations.disconnect();
      for (const name of events) window.removeEventListener(name, later, { capture: true });
    };
  }, [column, width]);
  return { place, width };
}

/**
 * The page's toast column, rendered once by the frame, in the first place that meets no control
 * of the topmost layer (`placeToasts`). The newest is on top and the column grows upwards from
 * its lower edge, so a toast never moves under the pointer when another arrives. With a dialog
 * open and no room beside it, the toasts go beneath the dialog's layer.
 */
export function Toaster() {
  const toasts = useToasts();
  const [column, setColumn] = useState<HTMLDivElement | null>(null);
  const { place, width } = useToastPlace(column);
  if (toasts.length === 0) return null;
  const layer = place?.layer ?? "free";
  return (
    <div
      ref={setColumn}
      data-slot="toaster"
      data-layer={layer}
      className={cn(
        "pointer-events-none fixed flex flex-col gap-2",
        layer === "under" ? "z-40" : "z-100",
        !place && "invisible",
      )}
      style={{
        width,
        left: place?.left ?? 0,
        bottom: place ? window.innerHeight - place.bottom : 0,
      }}
    >
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} crowded={layer === "crowded"} />
      ))}
    </div>
  );
}
