import { SerialQueue } from "../store/serial-queue";

// Runs of one KPI never overlap, whoever starts them (scheduler, run-now, refresh-all,
// export): a second run waits for the first, so one moment never yields two entries.

const queues = new Map<string, { queue: SerialQueue; pending: number }>();

export async function withKpiRunLock<T>(kpiId: string, run: () => Promise<T>): Promise<T> {
  let held = queues.get(kpiId);
  if (!held) {
    held = { queue: new SerialQueue(), pending: 0 };
    queues.set(kpiId, held);
  }
  held.pending += 1;
  try {
    return await held.queue.run(run);
  } finally {
    held.pending -= 1;
    if (held.pending === 0) queues.delete(kpiId);
  }
}
