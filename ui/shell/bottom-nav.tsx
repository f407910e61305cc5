import { clsx } from "clsx";
import { Link, useLocation } from "react-router";
import { useI18n } from "../i18n/use-i18n";
import { isActive, NAV_ITEMS } from "./nav-items";

/**
 * The navigation of narrow windows, below 1024 px, where the sidebar is hidden. Part of the
 * frame's first render, which merges no classes (`prepareClassMerge`): plain `clsx` here.
 */
export function BottomNav() {
  const { pathname } = useLocation();
  const { t } = useI18n("nav");
  return (
    <nav className="glass-strong fixed inset-x-0 bottom-0 z-50 border-0 border-t pb-[env(safe-area-inset-bottom)] lg:hidden">
      <ul className="flex h-14 items-center justify-around">
        {NAV_ITEMS.map((item) => {
          const active = isActive(item.href, pathname);
          const Icon = item.icon;
          return (
            <li key={item.href}>
              <Link
                to={item.href}
                data-tour={item.tourId}
                aria-current={active ? "page" : undefined}
                className={clsx(
                  "flex min-w-[60px] flex-col items-center gap-1 transition-colors",
                  active ? "text-cyan" : "text-muted-foreground/50 hover:text-muted-foreground",
                )}
              >
                <Icon className={clsx("size-5", active && "drop-shadow-[0_0_6px_var(--cyan)]")} />
                <span className="text-[9px] font-semibold tracking-wider">{t(item.labelKey)}</span>
              </Link>
            </li>
          );
        })}
      </ul>
    </nav>
  );
}
