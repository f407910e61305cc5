import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from "react";
import { createPortal } from "react-dom";
import { CheckIcon, FolderInputIcon } from "lucide-react";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { updateKpi } from "../../store/mutations";
import type { KpiDefinition, Project } from "../../store/types";
import { errorMessage } from "../error-message";

const COMPANY = "company";

export interface MoveKpiMenuProps {
  kpi: Pick<KpiDefinition, "id" | "projectId">;
  projects: Project[];
}

/** Moves a KPI to the company-wide scope or to a project. */
export function MoveKpiMenu({ kpi, projects }: MoveKpiMenuProps) {
  const { t } = useI18n("kpi");
  const [open, setOpen] = useState(false);
  const [moving, setMoving] = useState(false);
  const [position, setPosition] = useState({ top: 0, right: 0 });
  const trigger = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const current = kpi.projectId || COMPANY;
  // After a choice or Escape the trigger takes focus back, once it is enabled again.
  const returnFocus = useRef(false);
  useEffect(() => {
    if (open || moving || !returnFocus.current) return;
    returnFocus.current = false;
    trigger.current?.focus();
  }, [open, moving]);

  useEffect(() => {
    if (!open) return;
    const close = () => setOpen(false);
    const onPointer = (event: MouseEvent) => {
      const target = event.target as Node;
      if (trigger.current?.contains(target) || menu.current?.contains(target)) return;
      close();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      returnFocus.current = true;
      close();
    };
    // The page moving would leave the menu behind; its own list scrolling must not close it,
    // or the projects below its fold could never be reached.
    const onScroll = (event: Event) => {
      if (!menu.current?.contains(event.target as Node)) close();
    };
    document.addEventListener("mousedown", onPointer);
    document.addEventListener("keydown", onKey);
    window.addEventListener("resize", close);
    document.addEventListener("scroll", onScroll, true);
    return () => {
      document.removeEventListener("mousedown", onPointer);
      document.removeEventListener("keydown", onKey);
      window.removeEventListener("resize", close);
      document.removeEventListener("scroll", onScroll, true);
    };
  }, [open]);

  const toggle = (event: ReactMouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    if (!open && trigger.current) {
      const rect = trigger.current.getBoundingClientRect();
      setPosition({ top: rect.bottom + 4, right: window.innerWidth - rect.right });
    }
    setOpen(!open);
  };

  const choose = async (scope: string, label: string) => {
    returnFocus.current = true;
    setOpen(false);
    if (scope === current || moving) return;
    setMoving(true);
    try {
      await updateKpi(kpi.id, { projectId: scope === COMPANY ? null : scope });
      toast.success(t("movedTo", { scope: label }));
    } catch (failure) {
      toast.error(t("moveFailed"), { description: errorMessage(failure) });
    } finally {
      setMoving(false);
    }
  };

  const options = [
    { id: COMPANY, label: t("companyWide") },
    ...projects.map((project) => ({ id: project.id, label: project.name })),
  ];

  return (
    <>
      <button
        ref={trigger}
        type="button"
        title={t("moveTo")}
        aria-label={t("moveTo")}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={moving}
        data-slot="move-kpi-trigger"
        className="inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-xs text-muted-foreground transition-colors hover:text-cyan disabled:opacity-50"
        onClick={toggle}
      >
        <FolderInputIcon className="size-3.5" />
        {t("moveTo")}
      </button>
      {open &&
        createPortal(
          <div
            ref={menu}
            role="menu"
            data-slot="move-kpi-menu"
            className="glass-strong fixed z-100 max-h-[280px] min-w-[190px] overflow-y-auto overscroll-contain rounded-lg p-1.5"
            style={{ top: position.top, right: position.right }}
            onClick={(event) => event.stopPropagation()}
          >
            <div className="px-2 py-1 text-3xs font-semibold tracking-wider text-muted-foreground uppercase">
              {t("moveTo")}
            </div>
            {options.map((option) => {
              const selected = option.id === current;
              return (
                <button
                  key={option.id}
                  type="button"
                  role="menuitem"
                  // Still clickable: choosing the current scope just closes the menu.
                  aria-disabled={selected}
                  data-scope={option.id}
                  className={cn(
                    "flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-xs transition-colors",
                    selected ? "cursor-default text-cyan" : "hover:bg-surface/6",
                  )}
                  onClick={() => void choose(option.id, option.label)}
                >
                  <span className="flex size-3.5 shrink-0 items-center">
                    {selected && <CheckIcon className="size-3.5" />}
                  </span>
                  <span className="truncate">{option.label}</span>
                </button>
              );
            })}
          </div>,
          document.body,
        )}
    </>
  );
}
