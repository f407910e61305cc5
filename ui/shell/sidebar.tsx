import { clsx } from "clsx";
import { Link } from "react-router";
import { useI18n } from "../i18n/use-i18n";
import { APP_VERSION } from "../store/version";
import { LOGO_DATA_URL } from "./logo";
import { ACTIVE_ICON_GLOW, NavLinks } from "./nav-links";

/**
 * The desktop navigation; from 1024 px on (below that `BottomNav` navigates). Part of the
 * frame's first render, which merges no classes (`prepareClassMerge`): plain `clsx` here.
 */
export function Sidebar() {
  const { t } = useI18n("nav");
  return (
    <aside
      data-tour="sidebar"
      data-slot="sidebar"
      className="glass-strong fixed inset-y-0 left-0 z-50 hidden w-[260px] flex-col border-0 border-r lg:flex"
    >
      <div className="p-6 pb-4">
        <Link to="/" aria-label="Zelvanor Dashboard" className="flex items-center gap-3">
          <img
            src={LOGO_DATA_URL}
            alt="Zelvanor"
            className="size-10 shrink-0 rounded-[12px] border"
          />
          <span className="text-lg font-bold tracking-tight">Zelvanor</span>
        </Link>
      </div>
      <div className="shimmer-line" />
      <nav className="flex-1 overflow-y-auto px-4 py-5">
        <p className="mb-3 px-3 text-[10px] font-semibold tracking-[0.15em] text-muted-foreground/40 uppercase">
          {t("navigation")}
        </p>
        <ul className="flex flex-col gap-1">
          <NavLinks
            linkClassName={(active) =>
              clsx(
                "relative flex items-center gap-3 rounded-[12px] px-3 py-2.5 text-sm font-medium transition-colors",
                active
                  ? "bg-cyan/10 text-cyan"
                  : "text-muted-foreground hover:bg-foreground/5 hover:text-foreground",
              )
            }
          >
            {({ Icon, label, active }) => (
              <>
                {active && (
                  <span
                    aria-hidden
                    className="absolute top-1/2 left-0 h-5 w-[3px] -translate-y-1/2 rounded-r-full bg-cyan shadow-[0_0_8px_var(--cyan)]"
                  />
                )}
                <Icon className={clsx("size-[18px] shrink-0", active && ACTIVE_ICON_GLOW)} />
                {label}
              </>
            )}
          </NavLinks>
        </ul>
      </nav>
      <div className="shimmer-line" />
      <p
        data-slot="sidebar-foot"
        className="px-6 py-4 text-[10px] text-muted-foreground/40 tabular-nums"
      >
        v{APP_VERSION}
      </p>
    </aside>
  );
}
