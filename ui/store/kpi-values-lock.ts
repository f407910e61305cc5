import { KeyedQueues } from "./serial-queue";

// Everything that stores or removes the values of one KPI, or the KPI itself, runs here one
// at a time in call order: of two values recorded for a day the later call wins, and a run's
// value checked against the definitions cannot land after the KPI's deletion. Held only for
// the store's own steps, never across a source's call. Taken before any file queue.

const locks = new KeyedQueues();

export function withKpiValuesLock<T>(kpiId: string, sequence: () => Promise<T>): Promise<T> {
  return locks.run(kpiId, sequence);
}

/** The locks of several KPIs, taken in a fixed order so two holders never wait on each other. */
export function withKpiValuesLocks<T>(
  kpiIds: readonly string[],
  sequence: () => Promise<T>,
): Promise<T> {
  const [first, ...rest] = [...new Set(kpiIds)].sort();
  if (first === undefined) return sequence();
  return withKpiValuesLock(first, () => withKpiValuesLocks(rest, sequence));
}
