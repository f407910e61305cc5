// Dates that move with the day, written as "{{name}}" in commands, URLs, headers and
// connector requests. Stored texts keep the tokens; they are replaced only when a fetch runs.

export interface DateToken {
  name: string;
  descriptionKey: string;
  compute: (instant: Date) => string;
}

const pad = (value: number, width = 2) => String(value).padStart(width, "0");

/** The local calendar date: "2026-03-31". */
export function formatLocalDate(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** A local calendar date from year, month (may be out of range) and day; noon keeps it clear of DST gaps. */
function localDay(year: number, month: number, day: number): string {
  return formatLocalDate(new Date(year, month, day, 12));
}

type Parts = { y: number; m: number; d: number; q: number };

function parts(instant: Date): Parts {
  const m = instant.getMonth();
  return { y: instant.getFullYear(), m, d: instant.getDate(), q: Math.floor(m / 3) * 3 };
}

function row(name: string, compute: (p: Parts, instant: Date) => string): DateToken {
  return {
    name,
    descriptionKey: `kpi:tokens.${name}`,
    compute: (instant) => compute(parts(instant), instant),
  };
}

export const dateTokens: readonly DateToken[] = [
  row("today", ({ y, m, d }) => localDay(y, m, d)),
  row("yesterday", ({ y, m, d }) => localDay(y, m, d - 1)),
  row("last7DaysAgo", ({ y, m, d }) => localDay(y, m, d - 7)),
  row("last28DaysAgo", ({ y, m, d }) => localDay(y, m, d - 28)),
  row("last30DaysAgo", ({ y, m, d }) => localDay(y, m, d - 30)),
  row("firstDayOfMonth", ({ y, m }) => localDay(y, m, 1)),
  row("lastDayOfMonth", ({ y, m }) => localDay(y, m + 1, 0)),
  row("firstDayOfLastMonth", ({ y, m }) => localDay(y, m - 1, 1)),
  row("lastDayOfLastMonth", ({ y, m }) => localDay(y, m, 0)),
  row("firstDayOfQuarter", ({ y, q }) => localDay(y, q, 1)),
  row("lastDayOfQuarter", ({ y, q }) => localDay(y, q + 3, 0)),
  row("firstDayOfYear", ({ y }) => localDay(y, 0, 1)),
  row("lastDayOfYear", ({ y }) => localDay(y, 11, 31)),
  row("now", (_, instant) => instant.toISOString()),
  row("nowUnix", (_, instant) => String(Math.trunc(instant.getTime() / 1000))),
];

// A map, so that names such as "constructor" are never looked up on a prototype.
const byName = new Map(dateTokens.map((token) => [token.name, token]));

const TOKEN = /\{\{\s*([A-Za-z][A-Za-z0-9_]*)\s*\}\}/g;

/** Replaces every known token with its value at `instant`; unknown tokens stay as written. */
export function resolveDateTokens(text: string, instant: Date = new Date()): string {
  return text.replace(TOKEN, (whole, name: string) => {
    const token = byName.get(name);
    return token ? token.compute(instant) : whole;
  });
}

/** Header values resolved with one instant; names are never touched. */
export function resolveHeaderTokens(
  headers: Record<string, string>,
  instant: Date = new Date(),
): Record<string, string> {
  const resolved: Record<string, string> = {};
  for (const [name, value] of Object.entries(headers)) {
    resolved[name] = resolveDateTokens(value, instant);
  }
  return resolved;
}

export function listDateTokens(
  instant: Date = new Date(),
): { name: string; resolved: string; descriptionKey: string }[] {
  return dateTokens.map(({ name, descriptionKey, compute }) => ({
    name,
    resolved: compute(instant),
    descriptionKey,
  }));
}
