import { Cron } from "croner";

// The one place the cron library is used: the scheduler and the schedule picker read
// expressions the same way. Five fields, or six with leading seconds, in local time.

function parse(expression: string): Cron | null {
  try {
    return new Cron(expression.trim(), { paused: true, mode: "5-or-6-parts" });
  } catch {
    return null;
  }
}

/**
 * True when the trimmed text is a usable expression: one the parser reads and that occurs.
 * "0 0 30 2 *" parses but never comes due, so the KPI would never run.
 */
export function isCronExpression(expression: string): boolean {
  return expression.trim() !== "" && nextCronOccurrence(expression, new Date()) !== null;
}

/**
 * The first occurrence strictly after `after`, at whole seconds; null for an expression
 * or instant that cannot be read, or when none follows.
 */
export function nextCronOccurrence(expression: string, after: Date): Date | null {
  if (Number.isNaN(after.getTime())) return null;
  const cron = parse(expression);
  if (!cron) return null;
  try {
    return cron.nextRun(after);
  } catch {
    return null;
  }
}
