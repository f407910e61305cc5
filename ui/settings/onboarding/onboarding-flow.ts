import { useMemo, useState } from "react";
import { i18n } from "../../i18n/i18n";
import { toast } from "../../shell/toast";
import { loadConfig, updateConfig } from "../../store/config-store";
import { notifyDataChanged } from "../../store/data-events";
import { createKpi } from "../../store/mutations";
import type { LanguageSetting } from "../../store/types";
import { readFirstKpiTarget, type FirstKpiDraft } from "./first-kpi-draft";

// The onboarding logic the frame runs around the dialog: the check at start, the dialog's
// close and completion, and the requests for the guided tour that follow them.

export const START_TOUR_EVENT = "zelvanor:start-tour";
export const OPEN_ONBOARDING_EVENT = "zelvanor:open-onboarding";
export const TOUR_DELAY_AT_START_MS = 800;
export const TOUR_DELAY_AFTER_DIALOG_MS = 500;

/** The frame's state that this logic changes: the dialog's open flag and stored language. */
export interface OnboardingHost {
  setOpen(open: boolean): void;
  setLanguage(language: LanguageSetting): void;
}

// Never cancelled: the tour itself ignores a start while one is starting or running.
function requestTour(delayMs: number): void {
  setTimeout(() => window.dispatchEvent(new Event(START_TOUR_EVENT)), delayMs);
}

export async function checkOnboardingAtStart(host: OnboardingHost): Promise<void> {
  const config = await loadConfig();
  host.setLanguage(config.language ?? "auto");
  if (config.onboardingCompleted !== true) host.setOpen(true);
  else if (config.tourCompleted !== true) requestTour(TOUR_DELAY_AT_START_MS);
}

/** A failed write rejects and leaves the dialog open; nobody awaits it, so it is reported. */
export async function closeOnboarding(host: OnboardingHost): Promise<void> {
  await updateConfig({ onboardingCompleted: true });
  host.setOpen(false);
  requestTour(TOUR_DELAY_AFTER_DIALOG_MS);
}

export async function completeOnboarding(
  host: OnboardingHost,
  { kpi }: { kpi?: FirstKpiDraft },
): Promise<void> {
  try {
    if (kpi) {
      const target = readFirstKpiTarget(kpi.target);
      await createKpi(
        kpi.name.trim(),
        kpi.unit.trim(),
        Number.isFinite(target) ? target : 0,
        kpi.direction,
        null,
        "manual",
        undefined,
        undefined,
        kpi.period,
      );
    }
    await updateConfig({ onboardingCompleted: true });
    notifyDataChanged();
    toast.success(i18n.t("kpi:created"), { description: i18n.t("onboarding:done.toast") });
  } catch (error) {
    toast.error(i18n.t("kpi:saveFailed"), {
      description: error instanceof Error ? error.message : String(error),
    });
  }
  // Closed and followed by the tour even after a failure; a failed settings write leaves
  // onboarding open, so the next start-up run offers the dialog again.
  host.setOpen(false);
  requestTour(TOUR_DELAY_AFTER_DIALOG_MS);
}

/** The frame's onboarding state with the callbacks bound to it; their identities are stable. */
export function useOnboardingFlow() {
  const [open, setOpen] = useState(false);
  const [initialLanguage, setLanguage] = useState<LanguageSetting>("auto");
  const actions = useMemo(() => {
    const host: OnboardingHost = { setOpen, setLanguage };
    return {
      checkOnboardingAtStart: () => checkOnboardingAtStart(host),
      openOnboarding: () => setOpen(true),
      closeOnboarding: () => closeOnboarding(host),
      completeOnboarding: (values: { kpi?: FirstKpiDraft }) => completeOnboarding(host, values),
    };
  }, []);
  return { open, initialLanguage, ...actions };
}
