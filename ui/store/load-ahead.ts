import { writeGeneration } from "./write-generation";

// How long a settled load started ahead waits for its taker.
const KEPT_MS = 5000;

/**
 * A load started before the page that needs it has mounted (the dashboard's, at the start,
 * while the frame is painted and the page's code loads). The first taker gets it, in flight
 * or settled, unless a write has finished since it started or it settled more than a few
 * seconds ago; then, and for every later taker, there is none.
 */
export class LoadAhead<T> {
  private ahead: { generation: number; load: Promise<T>; settledAt?: number } | null = null;

  start(load: () => Promise<T>): void {
    const ahead = { generation: writeGeneration(), load: load() };
    this.ahead = ahead;
    const settle = () => {
      if (this.ahead === ahead) this.ahead = { ...ahead, settledAt: Date.now() };
    };
    ahead.load.then(settle, settle);
  }

  take(): Promise<T> | null {
    const ahead = this.ahead;
    if (!ahead) return null;
    this.ahead = null;
    const waited = ahead.settledAt === undefined ? 0 : Date.now() - ahead.settledAt;
    return ahead.generation === writeGeneration() && waited <= KEPT_MS ? ahead.load : null;
  }
}
