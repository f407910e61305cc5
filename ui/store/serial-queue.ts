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
