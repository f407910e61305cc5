import type { Connection } from "../../store/types";

const ATTENTION_AFTER_MS = 60 * 24 * 60 * 60 * 1000;

/** A failed last test, or a success more than 60 days old; never-tested ones are fine. */
export function needsAttention(connection: Connection, now: number = Date.now()): boolean {
  if (connection.lastValidationError) return true;
  if (!connection.lastValidatedAt) return false;
  const verified = Date.parse(connection.lastValidatedAt);
  return !Number.isNaN(verified) && now - verified > ATTENTION_AFTER_MS;
}
