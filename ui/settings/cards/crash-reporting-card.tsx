import { ShieldCheck } from "lucide-react";
import { useEffect, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { closeCrashReporting, initCrashReporting } from "../../shell/crash-reporting";
import { loadConfig, updateConfig } from "../../store/config-store";
import { SettingCard, SwitchRow } from "./setting-card";

export function CrashReportingCard() {
  const { t } = useI18n("settings");
  const [consent, setConsent] = useState(false);

  useEffect(() => {
    let live = true;
    void loadConfig().then((config) => {
      if (live) setConsent(config.crashReportingConsent === true);
    });
    return () => {
      live = false;
    };
  }, []);

  const toggle = async () => {
    const next = !consent;
    setConsent(next);
    await updateConfig({ crashReportingConsent: next });
    if (next) await initCrashReporting(true);
    else await closeCrashReporting();
  };

  return (
    <SettingCard icon={ShieldCheck} title={t("crashReporting")}>
      <SwitchRow
        label={t("crashReportingLabel")}
        hint={t("crashReportingHint")}
        checked={consent}
        onChange={() => void toggle()}
      />
    </SettingCard>
  );
}
