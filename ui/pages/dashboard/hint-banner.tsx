import { useNavigate } from "react-router";
import { ArrowRightIcon, LightbulbIcon, XIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import type { Hint } from "../../settings/hints/hint";
import { focusPageHeading } from "../../shell/focus-page-heading";

export interface HintBannerProps {
  hint: Hint;
  onDismiss: () => void;
}

/** One discovery hint; both its action and its close button dismiss it for good. */
export function HintBanner({ hint, onDismiss }: HintBannerProps) {
  const { t } = useI18n("hints");
  const navigate = useNavigate();
  return (
    <div
      data-slot="hint-banner"
      data-hint={hint.id}
      className="flex items-center gap-3 rounded-xl border border-cyan/25 bg-cyan/5 p-3 backdrop-blur"
    >
      <div className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-cyan/15 text-cyan">
        <LightbulbIcon className="size-4" />
      </div>
      <div className="min-w-0 flex-1">
        <p className="text-sm font-semibold">{t(hint.titleKey)}</p>
        <p className="text-xs text-muted-foreground">{t(hint.bodyKey)}</p>
      </div>
      <button
        type="button"
        onClick={() => {
          onDismiss();
          void navigate(hint.actionPath);
        }}
        className="inline-flex shrink-0 items-center gap-1 rounded-lg bg-cyan/15 px-3 py-1.5 text-xs font-semibold text-cyan hover:bg-cyan/25"
      >
        {t(hint.actionKey)}
        <ArrowRightIcon className="size-3.5" />
      </button>
      <button
        type="button"
        aria-label={t("common.dismiss")}
        onClick={(event) => {
          // The banner goes with its button: the page's heading keeps the keyboard in the page.
          const area = event.currentTarget.closest("main");
          onDismiss();
          if (area) focusPageHeading(area);
        }}
        className="shrink-0 rounded p-1 text-muted-foreground hover:text-foreground"
      >
        <XIcon className="size-4" />
      </button>
    </div>
  );
}
