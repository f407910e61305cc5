import { vi } from "vitest";

// The store pauses between reads of a file another program may be writing, and judges it by
// how long its content stays the same. Under vi.useFakeTimers() (clock, timers and
// performance faked) a test lets that time pass at once.

/** Lets fake time run until `work` settles, then gives its outcome; stops a hang at `limitMs`. */
export async function runUntilSettled<T>(work: Promise<T>, limitMs = 120_000): Promise<T> {
  let settled = false;
  work.then(
    () => (settled = true),
    () => (settled = true),
  );
  for (let passed = 0; !settled; passed += 50) {
    if (passed > limitMs) throw new Error(`still pending after ${limitMs} ms of fake time`);
    await vi.advanceTimersByTimeAsync(50);
  }
  return work;
}

/** The rejection of `work` once fake time has let it settle; fails if it fulfils. */
export async function rejectionOf(work: Promise<unknown>): Promise<unknown> {
  try {
    await runUntilSettled(work);
  } catch (error) {
    return error;
  }
  throw new Error("expected a rejection");
}
