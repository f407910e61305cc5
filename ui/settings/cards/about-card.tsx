import { FileText, Info } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { SettingCard } from "./setting-card";

export function AboutCard({ version, changelog }: { version: string; changelog: string }) {
  const { t } = useI18n("settings");
  return (
    <SettingCard icon={Info} iconClassName="text-purple" title={t("about")}>
      <div className="flex items-center justify-between">
        <span className="text-sm">{t("version")}</span>
        <span className="font-mono font-semibold">{version}</span>
      </div>
      <div className="flex items-center gap-1.5 text-xs text-muted-foreground">
        <FileText className="size-3.5" />
        {t("releaseNotes")}
      </div>
      <pre
        data-testid="changelog"
        className="max-h-[300px] overflow-y-auto font-mono text-xs break-words whitespace-pre-wrap"
      >
        {changelog}
      </pre>
    </SettingCard>
  );
}
