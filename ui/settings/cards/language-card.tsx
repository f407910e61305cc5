import { Languages } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import type { LanguageSetting } from "../../store/types";
import { OptionSelect } from "./option-select";
import { Hint, SettingCard } from "./setting-card";

export function LanguageCard({
  language,
  onChange,
}: {
  language: LanguageSetting;
  onChange: (value: LanguageSetting) => void;
}) {
  const { t } = useI18n("settings");
  return (
    <SettingCard icon={Languages} title={t("language")}>
      <OptionSelect<LanguageSetting>
        label={t("language")}
        value={language}
        options={[
          { value: "auto", label: t("language_auto") },
          { value: "de", label: t("language_de") },
          { value: "en", label: t("language_en") },
        ]}
        onChange={onChange}
      />
      <Hint>{t("languageHint")}</Hint>
    </SettingCard>
  );
}
