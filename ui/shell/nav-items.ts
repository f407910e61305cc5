import {
  FileTextIcon,
  FolderKanbanIcon,
  LayoutDashboardIcon,
  PenLineIcon,
  ScrollTextIcon,
  SlidersHorizontalIcon,
  type LucideIcon,
} from "lucide-react";

export interface NavItem {
  href: string;
  /** Key in the namespace `nav`. */
  labelKey: string;
  icon: LucideIcon;
  /** Anchor for the guided tour, written as `data-tour`. */
  tourId?: string;
}

export const NAV_ITEMS: readonly NavItem[] = [
  { href: "/", labelKey: "dashboard", icon: LayoutDashboardIcon },
  { href: "/projects", labelKey: "projects", icon: FolderKanbanIcon, tourId: "nav-projects" },
  { href: "/entry", labelKey: "entry", icon: PenLineIcon, tourId: "nav-entry" },
  { href: "/reports", labelKey: "reports", icon: FileTextIcon },
  { href: "/logs", labelKey: "logs", icon: ScrollTextIcon },
  {
    href: "/app-settings",
    labelKey: "appSettings",
    icon: SlidersHorizontalIcon,
    tourId: "nav-app-settings",
  },
];

/** "/" only on the dashboard itself; any other item also below its path (a project's page). */
export function isActive(href: string, pathname: string): boolean {
  if (href === "/") return pathname === "/";
  return pathname.startsWith(href);
}
