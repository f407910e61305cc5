import type { ReactNode } from "react";
import { Link, useLocation } from "react-router";
import { useI18n } from "../i18n/use-i18n";
import { isActive, NAV_ITEMS, type NavItem } from "./nav-items";

/** The glow of the current item's icon, in the sidebar and the bottom bar alike. */
export const ACTIVE_ICON_GLOW = "drop-shadow-[0_0_6px_var(--cyan)]";

export interface NavLinksProps {
  /** The classes of an item's link. */
  linkClassName: (active: boolean) => string;
  /** What an item's link holds. */
  children: (item: { Icon: NavItem["icon"]; label: string; active: boolean }) => ReactNode;
}

/**
 * The navigation's items as list entries, the current page's marked. Shared by the sidebar
 * and the bottom bar, which differ only in how an item looks.
 */
export function NavLinks({ linkClassName, children }: NavLinksProps) {
  const { pathname } = useLocation();
  const { t } = useI18n("nav");
  return NAV_ITEMS.map((item) => {
    const active = isActive(item.href, pathname);
    return (
      <li key={item.href}>
        <Link
          to={item.href}
          data-tour={item.tourId}
          aria-current={active ? "page" : undefined}
          className={linkClassName(active)}
        >
          {children({ Icon: item.icon, label: t(item.labelKey), active })}
        </Link>
      </li>
    );
  });
}
