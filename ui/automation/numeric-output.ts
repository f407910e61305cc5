// One number literal and nothing else: what a shell source prints and what an HTTP source's
// path may point at as text.

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
const PREFIXED = /^0(?:[xX][0-9a-fA-F]+|[oO][0-7]+|[bB][01]+)$/;

/**
 * The number the text holds, or undefined. Surrounding white space is ignored; separators,
 * decimal commas, units, inner blanks and values beyond the double range are not numbers.
 */
export function parseNumericOutput(text: string): number | undefined {
  const literal = text.trim();
  if (!DECIMAL.test(literal) && !PREFIXED.test(literal)) return undefined;
  const value = Number(literal);
  return Number.isFinite(value) ? value : undefined;
}
