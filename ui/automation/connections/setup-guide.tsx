import { ExternalLinkIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import type { SetupStep } from "../connectors/types";
import { ExternalLink } from "./external-link";
import { systemTextKeys } from "../../shell/platform";

export function SetupGuide({ steps }: { steps: SetupStep[] }) {
  const { t } = useI18n("connectors");
  return (
    <div className="rounded-lg border border-border p-3" data-slot="setup-guide">
      <h4 className="mb-2 text-xs font-medium uppercase text-muted-foreground">
        {t("setup.guideHeader")}
      </h4>
      <ol className="flex flex-col gap-3">
        {steps.map((step, index) => (
          <li key={step.titleKey} className="flex gap-2.5">
            <span className="flex size-5 shrink-0 items-center justify-center rounded-full bg-cyan/15 text-xs text-cyan">
              {index + 1}
            </span>
            <div className="flex min-w-0 flex-col gap-1">
              <span className="font-medium">{t(step.titleKey)}</span>
              <span className="text-xs whitespace-pre-line text-muted-foreground">
                {t(systemTextKeys(step.bodyKey))}
              </span>
              {step.linkUrl && step.linkLabelKey && (
                <ExternalLink
                  href={step.linkUrl}
                  className="flex w-fit items-center gap-1 text-xs text-cyan hover:underline"
                >
                  <ExternalLinkIcon className="size-3" />
                  {t(step.linkLabelKey)}
                </ExternalLink>
              )}
            </div>
          </li>
        ))}
      </ol>
    </div>
  );
}
