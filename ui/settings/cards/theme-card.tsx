import { Palette } from "lucide-react";
import { useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { getThemePreference, setThemePreference, type ThemeSetting } from "../../kit/lib/theme";
import { updateConfig } from "../../store/config-store";
import { OptionSelect } from "./option-select";
import { Hint, SettingCard } from "./setting-card";
import { systemTextKeys } from "../../shell/platform";

export function ThemeCard() {
  const { t } = useI18n("settings");
  // The local copy the page painted with, not the settings file.
  const [theme, setTheme] = useState<ThemeSetting>(getThemePreference);

  const change = (value: ThemeSetting) => {
    setTheme(value);
    setThemePreference(value);
    void updateConfig({ theme: value });
  };

  return (
    <SettingCard icon={Palette} title={t("theme")}>
      <OptionSelect<ThemeSetting>
        label={t("theme")}
        value={theme}
        options={[
          { value: "system", label: t("theme_system") },
          { value: "light", label: t("theme_light") },
          { value: "dark", label: t("theme_dark") },
        ]}
        fallback={t("theme_system")}
        onChange={change}
      />
      <Hint>{t(systemTextKeys("themeHint"))}</Hint>
    </SettingCard>
  );
}
