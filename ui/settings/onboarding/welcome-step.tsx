import { SparklesIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { StepHeader } from "./step-header";
import { systemTextKeys } from "../../shell/platform";

export function WelcomeStep() {
  const { t } = useI18n("onboarding");
  return (
    <div>
      <StepHeader
        icon={SparklesIcon}
        tint="bg-cyan/15 text-cyan"
        title={t("welcome.title")}
        subtitle={t("welcome.subtitle")}
      />
      <div className="space-y-3 text-sm leading-relaxed text-muted-foreground">
        <p>{t("welcome.paragraph1")}</p>
        <p>{t(systemTextKeys("welcome.paragraph2"))}</p>
        <p>{t("welcome.paragraph3")}</p>
      </div>
    </div>
  );
}
