import { clsx } from "clsx";
import { ACTIVE_ICON_GLOW, NavLinks } from "./nav-links";

/**
 * The navigation of narrow windows, below 1024 px, where the sidebar is hidden. Part of the
 * frame's first render, which merges no classes (`prepareClassMerge`): plain `clsx` here.
 */
export function BottomNav() {
  return (
    <nav
      data-slot="bottom-nav"
      className="glass-strong fixed inset-x-0 bottom-0 z-50 border-0 border-t pb-[env(safe-area-inset-bottom)] lg:hidden"
    >
      <ul className="flex h-14 items-center justify-around">
        <NavLinks
          linkClassName={(active) =>
            clsx(
              "flex min-w-[60px] flex-col items-center gap-1 transition-colors",
              active ? "text-cyan" : "text-muted-foreground/50 hover:text-muted-foreground",
            )
          }
        >
          {({ Icon, label, active }) => (
            <>
              <Icon className={clsx("size-5", active && ACTIVE_ICON_GLOW)} />
              <span className="text-[9px] font-semibold tracking-wider">{label}</span>
            </>
          )}
        </NavLinks>
      </ul>
    </nav>
  );
}
