// Stand-in until the connections land: the age of an instant in the interface language.
import { i18n } from "../../i18n/i18n";

export function formatRelativeTime(instant: string): string {
  const time = new Date(instant).getTime();
  if (Number.isNaN(time)) return "—";
  const seconds = Math.round((Date.now() - time) / 1000);
  const minutes = Math.round(seconds / 60);
  const hours = Math.round(minutes / 60);
  const days = Math.round(hours / 24);
  const t = (key: string, count?: number) => i18n.t(`common:relativeTime.${key}`, { count });
  if (seconds < 10) return t("justNow");
  if (seconds < 60) return t("secondsAgo", seconds);
  if (minutes < 60) return t("minutesAgo", minutes);
  if (hours < 24) return t("hoursAgo", hours);
  if (days < 7) return t("daysAgo", days);
  return new Intl.DateTimeFormat(i18n.language || "en", {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
  }).format(new Date(time));
}
