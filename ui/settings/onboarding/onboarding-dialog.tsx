import type { LanguageSetting } from "../../store/types";
import type { FirstKpiDraft } from "./first-kpi-draft";

export interface OnboardingDialogProps {
  open: boolean;
  initialLanguage: LanguageSetting;
  onClose: () => void;
  onComplete: (values: { kpi: FirstKpiDraft }) => Promise<void>;
}

// Placeholder until the onboarding dialog is built: the frame already drives its open flag
// and hands it the close and completion callbacks.
export function OnboardingDialog(_props: OnboardingDialogProps) {
  return null;
}
