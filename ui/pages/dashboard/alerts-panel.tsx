import { useEffect, useRef, useTransition } from "react";
import { Link } from "react-router";
import { TriangleAlertIcon, XIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { focusPageHeading } from "../../shell/focus-page-heading";
import { cn } from "../../kit/cn";
import { statusStyle } from "../../store/kpi-status";
import { dismissAlert, dismissAllAlerts } from "../../store/mutations";
import type { Alert } from "../../store/types";
import { useFormat } from "../../store/use-format";

const SHORT_STATUS: Record<string, string> = {
  "on-track": "statusShort.onTrack",
  "at-risk": "statusShort.atRisk",
};

/** The undismissed status alerts, newest first, each leading to its KPI. */
export function AlertsPanel({ alerts }: { alerts: Alert[] }) {
  const { t } = useI18n(["dashboard", "hints"]);
  const { formatDate } = useFormat();
  const [pending, startTransition] = useTransition();
  const list = useRef<HTMLUListElement>(null);
  // Focus leaves with a dismissed alert's button: once the alert is gone, the button of the
  // alert now in its place takes it, or the page's heading when none is left.
  const refocus = useRef<{ ids: Set<string>; index: number; area: HTMLElement | null } | null>(
    null,
  );
  useEffect(() => {
    const wanted = refocus.current;
    if (!wanted || pending || alerts.some((alert) => wanted.ids.has(alert.id))) return;
    refocus.current = null;
    const buttons = list.current?.querySelectorAll<HTMLElement>("li > button") ?? [];
    const next = buttons[Math.min(wanted.index, buttons.length - 1)];
    if (next) next.focus();
    else if (wanted.area) focusPageHeading(wanted.area);
  }, [alerts, pending]);
  if (alerts.length === 0) return null;

  const when = (timestamp: string) => {
    try {
      return formatDate(timestamp, {
        day: "numeric",
        month: "short",
        hour: "2-digit",
        minute: "2-digit",
      });
    } catch {
      return ""; // an unreadable time in a hand-edited file
    }
  };
  const dismiss = (
    event: { currentTarget: HTMLElement },
    ids: string[],
    index: number,
    run: () => Promise<void>,
  ) => {
    refocus.current = { ids: new Set(ids), index, area: event.currentTarget.closest("main") };
    startTransition(run);
  };

  return (
    <div data-slot="alerts-panel" className="glass space-y-2 rounded-xl border-red/20 p-4">
      <div className="flex items-center justify-between">
        <span className="flex items-center gap-2 text-xs font-semibold text-red">
          <TriangleAlertIcon className="size-3.5" />
          {t("alert", { count: alerts.length })}
        </span>
        {alerts.length > 1 && (
          <button
            type="button"
            disabled={pending}
            onClick={(event) =>
              dismiss(
                event,
                alerts.map((alert) => alert.id),
                0,
                dismissAllAlerts,
              )
            }
            className="text-xs text-muted-foreground hover:text-foreground disabled:opacity-50"
          >
            {t("dismissAll")}
          </button>
        )}
      </div>
      <ul ref={list} className="space-y-1">
        {alerts.map((alert, i) => {
          const style = statusStyle(alert.newStatus) ?? statusStyle("off-track")!;
          return (
            <li
              key={`${alert.id}-${i}`}
              data-alert={alert.id}
              className="group flex items-center gap-2 rounded-lg px-2 py-1 hover:bg-foreground/5"
            >
              <Link
                to={`/kpi/${encodeURIComponent(alert.kpiId)}`}
                className="flex min-w-0 flex-1 items-center gap-2 text-sm"
              >
                <span className={cn("size-1.5 shrink-0 rounded-full", style.dot)} />
                <span className="truncate font-medium">{alert.kpiName}</span>
                <span className="text-muted-foreground">{t("went")}</span>
                <span className={style.text}>
                  {t(SHORT_STATUS[alert.newStatus] ?? "statusShort.offTrack")}
                </span>
                <span className="ml-auto shrink-0 text-[9px] text-muted-foreground">
                  {when(alert.timestamp)}
                </span>
              </Link>
              <button
                type="button"
                aria-label={t("hints:common.dismiss")}
                disabled={pending}
                onClick={(event) => dismiss(event, [alert.id], i, () => dismissAlert(alert.id))}
                className="rounded p-0.5 text-muted-foreground opacity-0 group-hover:opacity-100 hover:text-foreground focus-visible:opacity-100 disabled:opacity-50"
              >
                <XIcon className="size-3" />
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
