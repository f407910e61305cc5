import { CircleAlertIcon, CircleCheckIcon, InfoIcon, XIcon } from "lucide-react";
import { useCallback, useLayoutEffect, useState } from "react";
import { useI18n } from "../i18n/use-i18n";
import { cn } from "../kit/cn";
import { placeEachToast, readToastField, type ToastPlace } from "./toast-placement";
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

function ToastItem({
  toast,
  place,
  width,
}: {
  toast: Toast;
  place: ToastPlace | undefined;
  width: number;
}) {
  const { t } = useI18n();
  const look = LOOK[toast.variant];
  const Icon = look.icon;
  const layer = place?.layer ?? "free";
  return (
    <div
      role={toast.variant === "error" ? "alert" : "status"}
      data-slot="toast"
      data-variant={toast.variant}
      data-toast-id={toast.id}
      data-layer={layer}
      className={cn(
        // Crowded out, a toast lets a click through to what lies under it, but its buttons.
        layer === "crowded" ? "[&_button]:pointer-events-auto" : "pointer-events-auto",
        layer === "under" ? "z-40" : "z-100",
        "fixed glass flex items-start gap-3 rounded-[0.75rem] border p-4 shadow-lg animate-in duration-250 ease-out fade-in-0 slide-in-from-bottom-2",
        look.panel,
      )}
      // Until measured (before the first paint), the lower left corner. Not hidden meanwhile:
      // measured in WebKit, a toast that first showed under visibility:hidden kept opacity 0.
      style={{
        width,
        left: place?.left ?? 12,
        bottom: place ? window.innerHeight - place.bottom : 12,
      }}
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
        aria-label={t("common:dismiss")}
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
 * Keeps each toast where it meets no control (see `placeToasts`) while toasts show: again on
 * every change of the document, scroll, resize or finished animation, at most once a frame.
 */
function useToastPlaces(column: HTMLDivElement | null, toasts: readonly Toast[]) {
  const [places, setPlaces] = useState<ReadonlyMap<string, ToastPlace>>(new Map());
  const [width, setWidth] = useState(360);
  const measure = useCallback(() => {
    if (!column) return;
    // A new width changes the heights too: measured again once the toasts have it.
    const fits = columnWidth();
    if (fits !== width) {
      setWidth(fits);
      return;
    }
    const heights = new Map<string, number>();
    for (const element of column.querySelectorAll<HTMLElement>("[data-slot=toast]"))
      heights.set(element.dataset.toastId ?? "", element.getBoundingClientRect().height);
    const field = readToastField(column);
    setPlaces((previous) => {
      const next = placeEachToast(
        field,
        width,
        // Oldest first: a toast in place stays there when a newer one arrives.
        [...toasts].reverse().map((t) => ({ id: t.id, height: heights.get(t.id) ?? 0 })),
        previous,
      );
      return samePlaces(previous, next) ? previous : next;
    });
  }, [column, toasts, width]);
  // Before the first paint of a new toast or width, then on every change under the toasts.
  useLayoutEffect(() => {
    if (!column) return;
    measure();
    let frame = 0;
    const later = () => {
      frame ||= requestAnimationFrame(() => {
        frame = 0;
        measure();
      });
    };
    // The toasts' own place changes are no news.
    const mutations = new MutationObserver((records) => {
      if (records.some((r) => !column.contains(r.target))) later();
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
  }, [column, measure]);
  return { places, width };
}

const samePlaces = (a: ReadonlyMap<string, ToastPlace>, b: ReadonlyMap<string, ToastPlace>) =>
  a.size === b.size &&
  [...b].every(([id, p]) => {
    const q = a.get(id);
    return q && q.left === p.left && q.bottom === p.bottom && q.layer === p.layer;
  });

/**
 * The page's toasts, rendered once by the frame. Each stands in the first place that meets no
 * control of the topmost layer and no other toast (`placeEachToast`); a toast keeps its place
 * while it stays free, so none moves under the pointer when another arrives. With a dialog
 * open and no room beside it, a toast goes beneath the dialog's layer.
 */
export function Toaster() {
  const toasts = useToasts();
  const [column, setColumn] = useState<HTMLDivElement | null>(null);
  const { places, width } = useToastPlaces(column, toasts);
  if (toasts.length === 0) return null;
  // No position of its own: each toast stacks against the dialogs by its own layer.
  return (
    <div ref={setColumn} data-slot="toaster">
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} place={places.get(toast.id)} width={width} />
      ))}
    </div>
  );
}
