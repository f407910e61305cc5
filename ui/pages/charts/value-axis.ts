// The value axis's labels, in the reader's language: the plain number where every label
// fits the axis's usual width, else the compact form (16M, 16 Mio.). The axis then grows to
// its longest label, so that no label is ever cut.

/** The axis's usual width in px. */
export const VALUE_AXIS_WIDTH = 55;
/** Between a label's end and the plot: the chart's tick line (6) and margin (2), and the 4 px the labels are moved left. */
const LABEL_GAP = 12;

// Advance widths of the 10 px label font (Space Grotesk), measured in the window and rounded
// up: digits 6 px ("1" is 4), marks 3, capitals up to 9 ("M"), other letters up to 6.
const NARROW = new Set([".", ",", " ", "\u00a0", "\u202f", "'", "’"]);

/** The width a label takes at most, in px. */
export function labelWidth(label: string): number {
  let width = 0;
  for (const char of label) {
    if (NARROW.has(char)) width += 3;
    else if (/\p{Lu}/u.test(char)) width += 9;
    else width += 6;
  }
  return width;
}

/** Fraction digits that write every mark exactly (the marks are round: 0.25, 1.5, 200). */
function fractionDigits(ticks: readonly number[]): number {
  let digits = 0;
  for (const tick of ticks) {
    const text = String(tick);
    if (/e/i.test(text)) return 20;
    digits = Math.max(digits, text.split(".")[1]?.length ?? 0);
  }
  return Math.min(digits, 20);
}

export interface ValueAxis {
  /** The label of each mark, in the order of the marks. */
  labels: string[];
  /** The axis's width in px: the usual one, or more for a longer label. */
  width: number;
}

export function valueAxis(ticks: readonly number[], locale: string): ValueAxis {
  const digits = fractionDigits(ticks);
  const plain = new Intl.NumberFormat(locale, { maximumFractionDigits: digits });
  let labels = ticks.map((tick) => plain.format(tick));
  const widest = (texts: string[]) => Math.max(0, ...texts.map(labelWidth));
  if (widest(labels) + LABEL_GAP > VALUE_AXIS_WIDTH) {
    const compact = new Intl.NumberFormat(locale, {
      notation: "compact",
      maximumFractionDigits: Math.max(digits, 2),
    });
    const short = ticks.map((tick) => compact.format(tick));
    // Two marks that would read the same keep their plain labels on a wider axis.
    if (new Set(short).size === short.length) labels = short;
  }
  return { labels, width: Math.max(VALUE_AXIS_WIDTH, Math.ceil(widest(labels)) + LABEL_GAP) };
}
