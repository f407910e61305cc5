import { Compass, Sparkles } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { updateConfig } from "../../store/config-store";
import type { AppConfig } from "../../store/types";
import { OPEN_ONBOARDING_EVENT, START_TOUR_EVENT } from "../onboarding/onboarding-flow";
import { SettingCard } from "./setting-card";

// Both restarts store the flag first; the frame or the tour reacts to the event only once
// the settings say so. A failed write stops before the event.
async function restart(patch: Partial<AppConfig>, event: string): Promise<void> {
  await updateConfig(patch);
  window.dispatchEvent(new Event(event));
}

export function WelcomeTourCard() {
  const { t } = useI18n("settings");
  return (
    <SettingCard icon={Sparkles} title={t("restartOnboarding")}>
      <div className="flex items-center justify-between gap-3">
        <p className="text-sm">{t("restartOnboardingHint")}</p>
        <Button
          variant="ghost"
          onClick={() => void restart({ onboardingCompleted: false }, OPEN_ONBOARDING_EVENT)}
        >
          <Sparkles />
          {t("restartOnboardingAction")}
        </Button>
      </div>
    </SettingCard>
  );
}

export function ProductTourCard() {
  const { t } = useI18n("settings");
  return (
    <SettingCard icon={Compass} title={t("tourRestartTitle")}>
      <div className="flex items-center justify-between gap-3">
        <p className="text-sm">{t("tourRestartHint")}</p>
        <Button
          variant="cyan"
          onClick={() => void restart({ tourCompleted: false }, START_TOUR_EVENT)}
        >
          <Compass />
          {t("tourRestart")}
        </Button>
      </div>
    </SettingCard>
  );
}
