/**
 * Runs sequences one at a time in call order. A sequence starts once the one before it has
 * settled, whether it succeeded or failed, so one failure never blocks the rest.
 */
export class SerialQueue {
  private tail: Promise<unknown> = Promise.resolve();

  run<T>(sequence: () => Promise<T>): Promise<T> {
    const result = this.tail.then(() => sequence());
    this.tail = result.catch(() => undefined);
    return result;
  }
}

/** A SerialQueue per key, kept only while it has sequences waiting or running. */
export class KeyedQueues {
  private readonly queues = new Map<string, { queue: SerialQueue; pending: number }>();

  async run<T>(key: string, sequence: () => Promise<T>): Promise<T> {
    let held = this.queues.get(key);
    if (!held) {
      held = { queue: new SerialQueue(), pending: 0 };
      this.queues.set(key, held);
    }
    held.pending += 1;
    try {
      return await held.queue.run(sequence);
    } finally {
      held.pending -= 1;
      if (held.pending === 0) this.queues.delete(key);
    }
  }
}
