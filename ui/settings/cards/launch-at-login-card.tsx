import { Power } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { SettingCard, SwitchRow } from "./setting-card";

export function LaunchAtLoginCard({
  autostart,
  onToggle,
}: {
  autostart: boolean;
  onToggle: () => void;
}) {
  const { t } = useI18n("settings");
  return (
    <SettingCard icon={Power} iconClassName="text-emerald" title={t("launchAtLogin")}>
      <SwitchRow
        label={t("launchAtLoginBody")}
        hint={t("launchAtLoginHint")}
        switchLabel={t("launchAtLogin")}
        checked={autostart}
        onChange={onToggle}
      />
    </SettingCard>
  );
}
