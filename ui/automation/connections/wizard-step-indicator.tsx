import { CheckIcon } from "lucide-react";
import { Fragment } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";

export const WIZARD_STEPS = ["auth", "parameters", "test"] as const;
export type WizardStep = (typeof WIZARD_STEPS)[number];

export function WizardStepIndicator({ step }: { step: WizardStep }) {
  const { t } = useI18n("connections");
  const current = WIZARD_STEPS.indexOf(step);
  return (
    <div className="flex items-center gap-2 text-xs" data-slot="wizard-steps">
      {WIZARD_STEPS.map((name, index) => {
        const state = index < current ? "done" : index === current ? "current" : "later";
        return (
          <Fragment key={name}>
            {index > 0 && <span className="h-px w-6 bg-border" />}
            <span
              data-step={name}
              data-state={state}
              className={cn(
                "flex items-center gap-1.5",
                state === "current" && "text-cyan",
                state === "done" && "text-emerald",
                state === "later" && "text-muted-foreground",
              )}
            >
              <span className="flex size-5 items-center justify-center rounded-full border border-current">
                {state === "done" ? <CheckIcon className="size-3" /> : index + 1}
              </span>
              {t(`wizard.step.${name}`)}
            </span>
          </Fragment>
        );
      })}
    </div>
  );
}
