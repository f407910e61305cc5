// Stand-in for the connection pages' relative time until the real module lands.
import { i18n } from "../../i18n/i18n";

export function formatRelativeTime(iso: string): string {
  const time = new Date(iso).getTime();
  if (Number.isNaN(time)) return "—";
  const seconds = Math.round((Date.now() - time) / 1000);
  if (seconds < 10) return i18n.t("common:relativeTime.justNow");
  if (seconds < 60) return i18n.t("common:relativeTime.secondsAgo", { count: seconds });
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return i18n.t("common:relativeTime.minutesAgo", { count: minutes });
  const hours = Math.round(minutes / 60);
  if (hours < 24) return i18n.t("common:relativeTime.hoursAgo", { count: hours });
  const days = Math.round(hours / 24);
  if (days < 7) return i18n.t("common:relativeTime.daysAgo", { count: days });
  return new Intl.DateTimeFormat(i18n.language, {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
  }).format(new Date(time));
}
