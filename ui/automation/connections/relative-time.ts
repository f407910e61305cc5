import { i18n } from "../../i18n/i18n";

// How long ago something happened, in the interface language. Each unit is rounded from the
// already rounded smaller one, so the thresholds fall at the halves.

export function formatRelativeTime(time: string, now: number = Date.now()): string {
  const at = time ? Date.parse(time) : NaN;
  if (Number.isNaN(at)) return "—";
  const s = Math.round((now - at) / 1000);
  if (s < 10) return i18n.t("common:relativeTime.justNow");
  if (s < 60) return i18n.t("common:relativeTime.secondsAgo", { count: s });
  const m = Math.round(s / 60);
  if (m < 60) return i18n.t("common:relativeTime.minutesAgo", { count: m });
  const h = Math.round(m / 60);
  if (h < 24) return i18n.t("common:relativeTime.hoursAgo", { count: h });
  const d = Math.round(h / 24);
  if (d < 7) return i18n.t("common:relativeTime.daysAgo", { count: d });
  return new Intl.DateTimeFormat(i18n.language || "en", {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
  }).format(new Date(at));
}
