import { LanguagesIcon } from "lucide-react";
import { setLanguage } from "../../i18n/i18n";
import { detectInitialLanguage } from "../../i18n/language";
import { useI18n } from "../../i18n/use-i18n";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { updateConfig } from "../../store/config-store";
import type { LanguageSetting } from "../../store/types";
import { StepHeader } from "./step-header";

const CHOICES: LanguageSetting[] = ["auto", "de", "en"];

/** Stores the choice, then switches the interface; a failed write switches nothing. */
export async function chooseLanguage(value: LanguageSetting): Promise<void> {
  await updateConfig({ language: value });
  await setLanguage(await detectInitialLanguage(value === "auto" ? undefined : value));
}

export function LanguageStep({
  value,
  onChange,
}: {
  value: LanguageSetting;
  onChange: (value: LanguageSetting) => void;
}) {
  const { t } = useI18n(["onboarding", "settings"]);
  const label = (choice: string) =>
    t(`settings:language_${CHOICES.includes(choice as LanguageSetting) ? choice : "auto"}`);
  return (
    <div>
      <StepHeader
        icon={LanguagesIcon}
        tint="bg-purple/15 text-purple"
        title={t("language.title")}
        subtitle={t("language.subtitle")}
      />
      <label className="mb-1.5 block text-sm font-medium" id="onboarding-language">
        {t("settings:language")}
      </label>
      <Select
        value={value}
        onValueChange={(next) => {
          if (!next) return;
          onChange(next as LanguageSetting);
          void chooseLanguage(next as LanguageSetting);
        }}
      >
        <SelectTrigger aria-labelledby="onboarding-language" className="w-full">
          <SelectValue>{(current: string) => label(current)}</SelectValue>
        </SelectTrigger>
        <SelectContent>
          {CHOICES.map((choice) => (
            <SelectItem key={choice} value={choice}>
              {label(choice)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <p className="mt-2 text-xs text-muted-foreground">{t("language.hint")}</p>
    </div>
  );
}
