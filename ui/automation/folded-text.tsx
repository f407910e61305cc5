import { useState } from "react";
import { useI18n } from "../i18n/use-i18n";
import { OUTPUT_LIMIT } from "./source-calls";

// Raw output can be megabytes on one line; laying that out whole stalls the window, so a
// folded view also stops after a fixed number of characters.

/** Enough to read a run's answer: as much as the log stores of an output. */
export const FOLDED_CHARS = OUTPUT_LIMIT;

/** The lines of a text; a final line feed ends the last line rather than opening an empty one. */
export function textLines(text: string): string[] {
  const lines = text.split("\n");
  if (lines.length > 1 && lines[lines.length - 1] === "") lines.pop();
  return lines;
}

/** The first `maxLines` lines (every line when absent), at most `FOLDED_CHARS` characters. */
export function foldText(text: string, maxLines?: number): string {
  const shown = maxLines === undefined ? text : textLines(text).slice(0, maxLines).join("\n");
  if (shown.length <= FOLDED_CHARS) return shown;
  // A cut between the halves of a surrogate pair would show a broken character.
  const code = shown.charCodeAt(FOLDED_CHARS - 1);
  return shown.slice(0, code >= 0xd800 && code <= 0xdbff ? FOLDED_CHARS - 1 : FOLDED_CHARS);
}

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
  return (
    <>
      <pre className={className}>{foldable && !unfolded ? foldText(text, maxLines) : text}</pre>
      {foldable && (
        <button
          type="button"
          onClick={() => setUnfolded(!unfolded)}
          className="text-3xs text-cyan hover:underline"
        >
          {unfolded ? t("kpi:testPanel.showLess") : t("kpi:testPanel.showMore")}
        </button>
      )}
    </>
  );
}
