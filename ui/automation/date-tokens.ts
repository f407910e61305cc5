// Stand-in until the date tokens land from their own branch: the replacement only.

const pad = (n: number) => String(n).padStart(2, "0");

export function formatLocalDate(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const day = (year: number, month: number, date: number) =>
  formatLocalDate(new Date(year, month, date));

const TOKENS: Record<string, (now: Date) => string> = {
  today: (n) => day(n.getFullYear(), n.getMonth(), n.getDate()),
  yesterday: (n) => day(n.getFullYear(), n.getMonth(), n.getDate() - 1),
  last7DaysAgo: (n) => day(n.getFullYear(), n.getMonth(), n.getDate() - 7),
  last28DaysAgo: (n) => day(n.getFullYear(), n.getMonth(), n.getDate() - 28),
  last30DaysAgo: (n) => day(n.getFullYear(), n.getMonth(), n.getDate() - 30),
  firstDayOfMonth: (n) => day(n.getFullYear(), n.getMonth(), 1),
  lastDayOfMonth: (n) => day(n.getFullYear(), n.getMonth() + 1, 0),
  firstDayOfLastMonth: (n) => day(n.getFullYear(), n.getMonth() - 1, 1),
  lastDayOfLastMonth: (n) => day(n.getFullYear(), n.getMonth(), 0),
  firstDayOfQuarter: (n) => day(n.getFullYear(), n.getMonth() - (n.getMonth() % 3), 1),
  lastDayOfQuarter: (n) => day(n.getFullYear(), n.getMonth() - (n.getMonth() % 3) + 3, 0),
  firstDayOfYear: (n) => day(n.getFullYear(), 0, 1),
  lastDayOfYear: (n) => day(n.getFullYear(), 11, 31),
  now: (n) => n.toISOString(),
  nowUnix: (n) => String(Math.floor(n.getTime() / 1000)),
};

export function resolveDateTokens(text: string, now: Date = new Date()): string {
  return text.replace(/\{\{\s*([A-Za-z][A-Za-z0-9_]*)\s*\}\}/g, (token, name: string) =>
    Object.hasOwn(TOKENS, name) ? TOKENS[name](now) : token,
  );
}
