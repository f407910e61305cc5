import { useEffect, useRef, useState } from "react";
import { CheckIcon, FolderInputIcon } from "lucide-react";
import { cn } from "../../kit/cn";
import { Menu, MenuContent, MenuGroup, MenuItem, MenuLabel, MenuTrigger } from "../../kit/menu";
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
  const trigger = useRef<HTMLButtonElement>(null);
  const current = kpi.projectId || COMPANY;
  // After a choice the trigger takes focus back, once it is enabled again.
  const returnFocus = useRef(false);
  useEffect(() => {
    if (open || moving || !returnFocus.current) return;
    returnFocus.current = false;
    trigger.current?.focus();
  }, [open, moving]);

  // The page moving would leave the menu behind its trigger; its own list scrolling must not
  // close it, or the projects below its fold could never be reached.
  useEffect(() => {
    if (!open) return;
    const onScroll = (event: Event) => {
      const target = event.target;
      if (target instanceof Element && target.closest("[data-slot=menu-content]")) return;
      setOpen(false);
    };
    document.addEventListener("scroll", onScroll, true);
    return () => document.removeEventListener("scroll", onScroll, true);
  }, [open]);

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
    // Not modal: the page keeps scrolling, and a scroll closes the menu.
    <Menu open={open} onOpenChange={setOpen} modal={false}>
      <MenuTrigger
        ref={trigger}
        title={t("moveTo")}
        aria-label={t("moveTo")}
        disabled={moving}
        data-slot="move-kpi-trigger"
        className="inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-xs text-muted-foreground transition-colors hover:text-cyan disabled:opacity-50"
      >
        <FolderInputIcon className="size-3.5" />
        {t("moveTo")}
      </MenuTrigger>
      <MenuContent data-testid="move-kpi-menu">
        <MenuGroup>
          <MenuLabel>{t("moveTo")}</MenuLabel>
          {options.map((option) => {
            const selected = option.id === current;
            return (
              <MenuItem
                key={option.id}
                label={option.label}
                // Still chosen by a click or Enter: choosing the current scope just closes.
                aria-disabled={selected}
                data-scope={option.id}
                className={cn(selected && "text-cyan")}
                onClick={() => void choose(option.id, option.label)}
              >
                <span className="flex size-3.5 shrink-0 items-center">
                  {selected && <CheckIcon className="size-3.5" />}
                </span>
                <span className="truncate">{option.label}</span>
              </MenuItem>
            );
          })}
        </MenuGroup>
      </MenuContent>
    </Menu>
  );
}
