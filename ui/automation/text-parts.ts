import { OUTPUT_LIMIT } from "./source-calls";

// How much of a long output is shown at once. Raw output can be megabytes on one line, and
// laying that out whole stalls the window: a folded view stops after a fixed number of
// characters, an unfolded one shows a long text one part at a time.

/** Enough to read a run's answer: as much as the log stores of an output. */
export const FOLDED_CHARS = OUTPUT_LIMIT;
/** The most shown at once; its layout in the window takes a small fraction of a second. */
export const PART_CHARS = 65_536;

/** The lines of a text; a final line feed ends the last line rather than opening an empty one. */
export function textLines(text: string): string[] {
  const lines = text.split("\n");
  if (lines.length > 1 && lines[lines.length - 1] === "") lines.pop();
  return lines;
}

/** `index`, or one less where it would cut between the halves of a surrogate pair. */
function cutAt(text: string, index: number): number {
  if (index >= text.length) return text.length;
  const code = text.charCodeAt(index - 1);
  return code >= 0xd800 && code <= 0xdbff ? index - 1 : index;
}

/** The first `maxLines` lines (every line when absent), at most `FOLDED_CHARS` characters. */
export function foldText(text: string, maxLines?: number): string {
  const shown = maxLines === undefined ? text : textLines(text).slice(0, maxLines).join("\n");
  return shown.slice(0, cutAt(shown, FOLDED_CHARS));
}

export interface TextPart {
  index: number;
  /** Offsets in the text, the end excluded. */
  start: number;
  end: number;
  count: number;
}

/** Part `index` of a text shown `PART_CHARS` at a time (the last when beyond it). */
export function textPart(text: string, index: number): TextPart {
  const count = Math.max(1, Math.ceil(text.length / PART_CHARS));
  const at = Math.min(Math.max(0, index), count - 1);
  const start = at === 0 ? 0 : cutAt(text, at * PART_CHARS);
  return { index: at, start, end: cutAt(text, (at + 1) * PART_CHARS), count };
}
