// Calendar-day keys ("YYYY-MM-DD", local time) and day counts that no time of day or
// daylight-saving change can shift.

const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;
const MS_PER_DAY = 86_400_000;

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

export function dayKeyOf(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Local midnight of a day key; any other text is read by the platform (timestamps). */
export function parseLocalDate(value: Date | string): Date {
  if (value instanceof Date) return value;
  const match = DAY_KEY.exec(value);
  if (!match) return new Date(value);
  const [year, month, day] = match.slice(1).map(Number);
  const date = new Date(year, month - 1, day);
  date.setFullYear(year);
  return date;
}

function utcDay(date: Date): number {
  return Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
}

/** The day's number: calendar days since 1970-01-01, counted by the day's own date. */
export function dayNumberOf(date: Date): number {
  return Math.round(utcDay(date) / MS_PER_DAY);
}

/**
 * `dayNumberOf(parseLocalDate(value))` without building a local date for a day key whose
 * day cannot roll into another year; other text goes the long way.
 */
export function dayNumberOfText(value: Date | string): number {
  const match = typeof value === "string" ? DAY_KEY.exec(value) : null;
  if (match) {
    const year = Number(match[1]);
    const month = Number(match[2]);
    const day = Number(match[3]);
    if (year >= 100 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
      return Math.round(Date.UTC(year, month - 1, day) / MS_PER_DAY);
    }
  }
  return dayNumberOf(parseLocalDate(value));
}

/** Calendar days from a to b; negative when b lies before a. */
export function daysBetween(a: Date, b: Date): number {
  return dayNumberOf(b) - dayNumberOf(a);
}

// Read in UTC, so no time zone is worked out per day.
const scratch = new Date(0);

/** The key of a day number (see `dayNumberOf`). */
export function dayKeyOfNumber(day: number): string {
  scratch.setTime(day * MS_PER_DAY);
  const year = scratch.getUTCFullYear();
  return `${pad(year, 4)}-${pad(scratch.getUTCMonth() + 1)}-${pad(scratch.getUTCDate())}`;
}

export function todayKey(): string {
  return dayKeyOf(new Date());
}
