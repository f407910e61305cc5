// Calendar days as local "YYYY-MM-DD" texts. Days are built from year, month and day numbers
// (never by adding 24-hour steps), so a daylight-saving change cannot skip or repeat a day.

export interface Month {
  year: number;
  /** 0 = January */
  month: number;
}

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

export function dayKey(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Local midnight of a "YYYY-MM-DD" day. */
export function parseDayKey(key: string): Date {
  const [year, month, day] = key.split("-").map(Number);
  const date = new Date(year, month - 1, day);
  date.setFullYear(year);
  return date;
}

export function monthOf(key: string): Month {
  const date = parseDayKey(key);
  return { year: date.getFullYear(), month: date.getMonth() };
}

export function addMonths({ year, month }: Month, delta: number): Month {
  const total = year * 12 + month + delta;
  return { year: Math.floor(total / 12), month: ((total % 12) + 12) % 12 };
}

/** Weekday counted from Monday = 0 to Sunday = 6. */
export function mondayOffset(date: Date): number {
  return (date.getDay() + 6) % 7;
}

/** The 42 days (six weeks) shown for a month, from the Monday on or before its first day. */
export function monthGrid({ year, month }: Month): string[] {
  const first = new Date(year, month, 1);
  first.setFullYear(year);
  const start = 1 - mondayOffset(first);
  return Array.from({ length: 42 }, (_, index) => {
    const date = new Date(year, month, start + index);
    date.setFullYear(year, month, start + index);
    return dayKey(date);
  });
}
