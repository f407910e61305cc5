import { useEffect, useRef, useState } from "react";
import { ArrowLeftIcon, ArrowRightIcon, CheckIcon, LayoutGridIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { Dialog, DialogContent, DialogTitle } from "../../kit/dialog";
import { TemplatesDialog } from "../../templates/templates-dialog";
import type { LanguageSetting } from "../../store/types";
import { defaultFirstKpi, isFirstKpiComplete, type FirstKpiDraft } from "./first-kpi-draft";
import { FirstKpiStep } from "./first-kpi-step";
import { LanguageStep } from "./language-step";
import { WelcomeStep } from "./welcome-step";

export interface OnboardingDialogProps {
  open: boolean;
  initialLanguage: LanguageSetting;
  onClose: () => void;
  onComplete: (values: { kpi: FirstKpiDraft }) => Promise<void>;
}

const STEPS = 3;
const LAST_STEP = STEPS - 1;

/** The first-run dialog: welcome, language, then the first KPI or a template pack. */
export function OnboardingDialog({
  open,
  initialLanguage,
  onClose,
  onComplete,
}: OnboardingDialogProps) {
  const { t } = useI18n(["onboarding", "kpi", "templates"]);
  const [step, setStep] = useState(0);
  const [forward, setForward] = useState(true);
  const [language, setLanguageChoice] = useState(initialLanguage);
  const [draft, setDraft] = useState(defaultFirstKpi);
  const [finishing, setFinishing] = useState(false);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  // A ref as well as the state: two clicks can land before the state has re-rendered.
  const finishingNow = useRef(false);
  const wasOpen = useRef(false);

  // Each opening starts afresh; a re-render while open (a change of language, which re-runs
  // the frame's start check) keeps the step and the form.
  useEffect(() => {
    if (open && !wasOpen.current) {
      setStep(0);
      setForward(true);
      setLanguageChoice(initialLanguage);
      setDraft(defaultFirstKpi());
      setTemplatesOpen(false);
    }
    wasOpen.current = open;
  }, [open, initialLanguage]);

  const move = (by: 1 | -1) => {
    setForward(by > 0);
    setStep((current) => Math.min(LAST_STEP, Math.max(0, current + by)));
  };

  const finish = async () => {
    if (finishingNow.current) return;
    finishingNow.current = true;
    setFinishing(true);
    try {
      await onComplete({ kpi: draft });
    } finally {
      finishingNow.current = false;
      setFinishing(false);
    }
  };

  const complete = isFirstKpiComplete(draft);
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent className="sm:max-w-lg" data-testid="onboarding-dialog">
        <DialogTitle className="sr-only">{t("welcome.title")}</DialogTitle>
        <div className="min-h-[340px] overflow-x-hidden">
          <div
            key={step}
            data-step={step}
            className={cn(
              "animate-in duration-250 ease-out fade-in-0",
              forward ? "slide-in-from-right-4" : "slide-in-from-left-4",
            )}
          >
            {step === 0 && <WelcomeStep />}
            {step === 1 && <LanguageStep value={language} onChange={setLanguageChoice} />}
            {step === 2 && (
              <>
                <FirstKpiStep value={draft} onChange={setDraft} />
                <div className="mt-4 flex items-center gap-2 border-t border-border pt-3 text-xs text-muted-foreground">
                  {t("orTemplate")}
                  <Button variant="ghost" size="xs" onClick={() => setTemplatesOpen(true)}>
                    <LayoutGridIcon />
                    {t("templates:useTemplate")}
                  </Button>
                </div>
              </>
            )}
          </div>
        </div>
        <div className="flex items-center justify-between border-t border-border pt-3">
          <Button variant="ghost" size="sm" disabled={step === 0} onClick={() => move(-1)}>
            <ArrowLeftIcon />
            {t("nav.back")}
          </Button>
          <div className="flex items-center gap-1.5" aria-hidden>
            {Array.from({ length: STEPS }, (_, i) => (
              <span
                key={i}
                className={cn(
                  "h-1.5 rounded-full transition-all",
                  i === step ? "w-5 bg-cyan" : "w-1.5 bg-foreground/20",
                )}
              />
            ))}
          </div>
          {step < LAST_STEP ? (
            <Button variant="cyan" size="sm" onClick={() => move(1)}>
              {t("nav.next")}
              <ArrowRightIcon />
            </Button>
          ) : (
            <span
              title={complete ? undefined : t("kpi:fillRequiredFields")}
              className={cn(!complete && "cursor-not-allowed")}
            >
              <Button
                size="sm"
                className="bg-emerald/20 font-semibold text-emerald hover:bg-emerald/30"
                disabled={!complete || finishing}
                onClick={() => void finish()}
              >
                <CheckIcon />
                {t("nav.finish")}
              </Button>
            </span>
          )}
        </div>
      </DialogContent>
      {templatesOpen && (
        <TemplatesDialog open onOpenChange={setTemplatesOpen} onApplied={() => onClose()} />
      )}
    </Dialog>
  );
}
