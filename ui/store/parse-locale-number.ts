import { i18n } from "../i18n/i18n";

// Reads a number typed in either language's habit: "1.234,5" and "1,234.5" both work, and a
// lone separator counts as thousands only where the language groups with it.

const GROUPED_ONCE = /^[+-]?[1-9]\d{0,2}[.,]\d{3}$/;

function count(text: string, char: string): number {
  return text.split(char).length - 1;
}

/** NaN when the text is no number. Callers accept only finite results. */
export function parseLocaleNumber(text: string, language: string = i18n.language || "en"): number {
  let s = text.replace(/\s/gu, "");
  // Separators alone would read as 0 once removed.
  if (!/\d/.test(s)) return NaN;
  const commas = count(s, ",");
  const points = count(s, ".");
  if (commas > 0 && points > 0) {
    s =
      s.lastIndexOf(",") > s.lastIndexOf(".")
        ? s.replaceAll(".", "").replaceAll(",", ".")
        : s.replaceAll(",", "");
  } else if (commas > 1) {
    s = s.replaceAll(",", "");
  } else if (points > 1) {
    s = s.replaceAll(".", "");
  } else if (commas === 1 || points === 1) {
    const separator = commas === 1 ? "," : ".";
    const grouping = language.toLowerCase().startsWith("de") ? "." : ",";
    if (separator === grouping && GROUPED_ONCE.test(s)) s = s.replace(separator, "");
    else if (separator === ",") s = s.replace(",", ".");
  }
  // The platform's own reading: sign, fraction, exponent, 0x/0o/0b integers.
  return Number(s);
}
