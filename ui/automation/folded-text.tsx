import { useState } from "react";
import { useI18n } from "../i18n/use-i18n";
import { OutputPartBar } from "./output-part-bar";
import { foldText, textPart } from "./text-parts";

// A run's raw output as text: folded to begin with, and unfolded one part at a time, with
// the whole of it to copy or save.

export interface FoldedTextProps {
  text: string;
  /** Whether the text starts folded and offers the toggle. */
  foldable: boolean;
  maxLines?: number;
  /** The classes of the preformatted block. */
  className?: string;
}

/** Preformatted text that, when foldable, starts folded with a "Show more" toggle. */
export function FoldedText({ text, foldable, maxLines, className }: FoldedTextProps) {
  const { t } = useI18n("kpi");
  const [unfolded, setUnfolded] = useState(false);
  const [partIndex, setPartIndex] = useState(0);
  const folded = foldable && !unfolded;
  const part = textPart(text, partIndex);
  const parted = !folded && part.count > 1;
  const shown = folded
    ? foldText(text, maxLines)
    : parted
      ? text.slice(part.start, part.end)
      : text;
  const toggle = () => {
    setUnfolded(!unfolded);
    setPartIndex(0);
  };
  return (
    <>
      <pre className={className}>{shown}</pre>
      {parted && <OutputPartBar text={text} part={part} onPart={setPartIndex} />}
      {foldable && (
        <button type="button" onClick={toggle} className="text-3xs text-cyan hover:underline">
          {unfolded ? t("kpi:testPanel.showLess") : t("kpi:testPanel.showMore")}
        </button>
      )}
    </>
  );
}
