// Stand-in until the source tests land from their own branch: only the test entry.
import type { FetchLogItem } from "../store/types";

/** The outcome of one test, shown by `FetchResultPanel` and never written. */
export type TestEntry = Omit<FetchLogItem, "skipped">;

export function makeTestEntry(fields: Partial<TestEntry> = {}): TestEntry {
  return {
    id: "test",
    kpiId: "test",
    kpiName: "",
    source: "connector",
    success: false,
    durationMs: 0,
    timestamp: new Date().toISOString(),
    ...fields,
  };
}
