// Calendar-day keys ("YYYY-MM-DD", local time) and day counts that no time of day or
// daylight-saving change can shift.

const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;
const MS_PER_DAY = 86_400_000;
// Read in UTC, so no time zone is worked out per day.
const scratch = new Date(0);

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

export function dayKeyOf(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Year, month (1-12) and day of a "YYYY-MM-DD" key; null for other text. */
function keyParts(value: string): [number, number, number] | null {
  const match = DAY_KEY.exec(value);
  return match ? [Number(match[1]), Number(match[2]), Number(match[3])] : null;
}

/**
 * UTC midnight of the day; NaN for a day no calendar has ("2025-02-30", month 13), which the
 * platform would otherwise roll into another date.
 */
function utcMidnight(year: number, month: number, day: number): number {
  scratch.setTime(0);
  scratch.setUTCFullYear(year, month - 1, day);
  const real = scratch.getUTCMonth() === month - 1 && scratch.getUTCDate() === day;
  return real ? scratch.getTime() : NaN;
}

/** Whether the text is a "YYYY-MM-DD" key of a real calendar day. */
export function isDayKey(value: string): boolean {
  const parts = keyParts(value);
  return parts !== null && !Number.isNaN(utcMidnight(...parts));
}

/**
 * Local midnight of a day key, an invalid date for a key of no real day; any other text is
 * read by the platform (timestamps).
 */
export function parseLocalDate(value: Date | string): Date {
  if (value instanceof Date) return value;
  const parts = keyParts(value);
  if (!parts) return new Date(value);
  if (Number.isNaN(utcMidnight(...parts))) return new Date(NaN);
  const [year, month, day] = parts;
  const date = new Date(2000, 0, 1);
  date.setFullYear(year, month - 1, day);
  return date;
}

/** The day's number: calendar days since 1970-01-01, counted by the day's own date. */
export function dayNumberOf(date: Date): number {
  // Not Date.UTC: it reads years 0-99 as 1900-1999.
  return utcMidnight(date.getFullYear(), date.getMonth() + 1, date.getDate()) / MS_PER_DAY;
}

/** `dayNumberOf(parseLocalDate(value))` without building a local date for a day key. */
export function dayNumberOfText(value: Date | string): number {
  const parts = typeof value === "string" ? keyParts(value) : null;
  if (!parts) return dayNumberOf(parseLocalDate(value));
  return utcMidnight(...parts) / MS_PER_DAY;
}

/** Calendar days from a to b; negative when b lies before a. */
export function daysBetween(a: Date, b: Date): number {
  return dayNumberOf(b) - dayNumberOf(a);
}

/** The key of a day number (see `dayNumberOf`). */
export function dayKeyOfNumber(day: number): string {
  scratch.setTime(day * MS_PER_DAY);
  const year = scratch.getUTCFullYear();
  return `${pad(year, 4)}-${pad(scratch.getUTCMonth() + 1)}-${pad(scratch.getUTCDate())}`;
}

export function todayKey(): string {
  return dayKeyOf(new Date());
}
