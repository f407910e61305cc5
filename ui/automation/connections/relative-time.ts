import { i18n } from "../../i18n/i18n";

// How long ago something happened, in the interface language. Each unit is rounded from
// the already rounded smaller one, so the steps fall at the halves.

export function formatRelativeTime(time: string, now: number = Date.now()): string {
  const then = Date.parse(time);
  if (!time || Number.isNaN(then)) return "—";
  const seconds = Math.round((now - then) / 1000);
  const t = (key: string, count: number) => i18n.t(`common:relativeTime.${key}`, { count });
  if (seconds < 10) return i18n.t("common:relativeTime.justNow");
  if (seconds < 60) return t("secondsAgo", seconds);
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return t("minutesAgo", minutes);
  const hours = Math.round(minutes / 60);
  if (hours < 24) return t("hoursAgo", hours);
  const days = Math.round(hours / 24);
  if (days < 7) return t("daysAgo", days);
  return new Intl.DateTimeFormat(i18n.language || "en", {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
  }).format(new Date(then));
}
