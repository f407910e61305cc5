import { i18n } from "../../i18n/i18n";

// An explained text for a failed status, in the interface language.

export function describeHttpError(status: number, body: string): string {
  const snippet = body.slice(0, 200);
  const t = (key: string) => i18n.t(`errors:${key}`, { snippet, status });
  if (status === 401) return t("httpUnauthorized");
  if (status === 403) {
    return body.includes("has not been used") || body.includes("disabled")
      ? t("httpApiNotEnabled")
      : t("httpAccessDenied");
  }
  if (status === 400) return t("httpBadRequest");
  if (status === 429) return t("httpRateLimit");
  if (status >= 500) return t("httpServerError");
  return t("httpStatusDetail");
}
