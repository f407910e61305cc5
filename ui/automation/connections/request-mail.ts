import type { Translate } from "../../i18n/use-i18n";
import { SUPPORT_EMAIL } from "../../shell/support-email";

// The prepared mail of a connector request; the user's mail program sends it, or not.

export function buildRequestMail(
  t: Translate,
  fields: { service: string; notes: string; version: string; platform: string; locale: string },
): string {
  const body = [
    t("connectors:request.bodyIntro"),
    "",
    `${t("connectors:request.serviceLabel")}: ${fields.service}`,
    "",
    `${t("connectors:request.notesLabel")}:`,
    fields.notes.trim() || "—",
    "",
    "—",
    `Version: ${fields.version}`,
    `Platform: ${fields.platform || "unknown"}`,
    `Locale: ${fields.locale}`,
  ].join("\n");
  const subject = t("connectors:request.subject", { service: fields.service });
  return (
    `mailto:${SUPPORT_EMAIL}?subject=${encodeURIComponent(subject)}` +
    `&body=${encodeURIComponent(body)}`
  );
}
