import { KeyedQueues } from "../store/serial-queue";

// Runs of one KPI never overlap, whoever starts them (scheduler, run-now, refresh-all,
// export): a second run waits for the first, so one moment never yields two entries.

const runs = new KeyedQueues();

export function withKpiRunLock<T>(kpiId: string, run: () => Promise<T>): Promise<T> {
  return runs.run(kpiId, run);
}
