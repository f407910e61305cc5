import { ChevronLeftIcon, ChevronRightIcon } from "lucide-react";
import { useI18n } from "../i18n/use-i18n";
import { toast } from "../shell/toast";
import { saveTextToFile } from "../store/export-to-file";
import { useFormat } from "../store/use-format";
import type { TextPart } from "./text-parts";
import { useCopied } from "./use-copied";

// Under a text shown one part at a time: which characters are shown, the way to the other
// parts, and the whole text to copy or save.

const LINK = "text-cyan hover:underline disabled:text-muted-foreground disabled:no-underline";

export interface OutputPartBarProps {
  text: string;
  part: TextPart;
  onPart: (index: number) => void;
}

export function OutputPartBar({ text, part, onPart }: OutputPartBarProps) {
  const { t } = useI18n("kpi");
  const { formatNumber } = useFormat();
  const { copied, copy } = useCopied();
  const save = async () => {
    try {
      const { save: pickPath } = await import("../bridge/dialog");
      const path = await pickPath({ title: t("kpi:testPanel.saveAll"), defaultPath: "output.txt" });
      if (path) await saveTextToFile(path, text);
    } catch (error) {
      toast.error(t("kpi:testPanel.saveFailed"), { description: String(error) });
    }
  };
  return (
    <div
      data-slot="output-part-bar"
      className="flex flex-wrap items-center gap-x-3 gap-y-1 text-3xs text-muted-foreground"
    >
      <span>
        {t("kpi:testPanel.partRange", {
          from: formatNumber(part.start + 1),
          to: formatNumber(part.end),
          total: formatNumber(text.length),
        })}
      </span>
      <button
        type="button"
        className={LINK}
        disabled={part.start === 0}
        aria-label={t("kpi:testPanel.previousPart")}
        title={t("kpi:testPanel.previousPart")}
        onClick={() => onPart(part.index - 1)}
      >
        <ChevronLeftIcon className="size-3.5" />
      </button>
      <button
        type="button"
        className={LINK}
        disabled={part.end >= text.length}
        aria-label={t("kpi:testPanel.nextPart")}
        title={t("kpi:testPanel.nextPart")}
        onClick={() => onPart(part.index + 1)}
      >
        <ChevronRightIcon className="size-3.5" />
      </button>
      <button type="button" className={LINK} onClick={() => copy(text)}>
        {copied ? t("kpi:testPanel.copied") : t("kpi:testPanel.copyAll")}
      </button>
      <button type="button" className={LINK} onClick={() => void save()}>
        {t("kpi:testPanel.saveAll")}
      </button>
    </div>
  );
}
