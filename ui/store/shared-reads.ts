import { writeGeneration } from "./write-generation";

// Loaders of one screen ask for the same data at the same moment: they share one read while
// it is in flight (nothing is kept once it has settled). A read may miss a write that
// finished after it started, so a caller joins it only when no write has finished since.

export class SharedReads<K, T> {
  private readonly flights = new Map<K, { generation: number; read: Promise<T> }>();

  /** The read of `key` in flight that the caller may join, else a new one from `start`. */
  read(key: K, start: () => Promise<T>): Promise<T> {
    const generation = writeGeneration();
    const held = this.flights.get(key);
    if (held && held.generation === generation) return held.read;
    const flight = { generation, read: start() };
    this.flights.set(key, flight);
    const settle = () => {
      if (this.flights.get(key) === flight) this.flights.delete(key);
    };
    flight.read.then(settle, settle);
    return flight.read;
  }
}
