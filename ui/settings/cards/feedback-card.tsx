import { MessageSquare } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { toast } from "../../shell/toast";
import { SUPPORT_EMAIL } from "../../shell/support-email";
import { SettingCard } from "./setting-card";

/** The feedback mail link: diagnostics only, never workspace data. */
export function feedbackMailto(
  diagnosticsTitle: string,
  version: string,
  language: string,
): string {
  const body = [
    "",
    "",
    "—",
    diagnosticsTitle,
    `Version: ${version}`,
    `Platform: ${navigator.platform || "unknown"}`,
    `Locale: ${language}`,
  ].join("\n");
  return `mailto:${SUPPORT_EMAIL}?subject=Zelvanor%20feedback&body=${encodeURIComponent(body)}`;
}

export function FeedbackCard({ version }: { version: string }) {
  const { t, i18n } = useI18n("settings");

  const send = async () => {
    try {
      const { openUrl } = await import("../../bridge/opener");
      await openUrl(feedbackMailto(t("feedbackDiagnostics"), version, i18n.language));
    } catch (error) {
      toast.error(t("feedbackFailed"), {
        description: error instanceof Error ? error.message : String(error),
      });
    }
  };

  return (
    <SettingCard icon={MessageSquare} title={t("feedback")}>
      <div className="flex items-center justify-between gap-3">
        <p className="text-sm">{t("feedbackHint")}</p>
        <Button variant="cyan" onClick={() => void send()}>
          <MessageSquare />
          {t("feedbackButton")}
        </Button>
      </div>
    </SettingCard>
  );
}
