// Stand-in until the source tests land from their own branch: the test entry, and tests
// that only report they are not available yet.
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
const unavailable = (source: TestEntry["source"], id: string, name: string): TestEntry => ({
  id: "test",
  kpiId: id,
  kpiName: name,
  source,
  success: false,
  error: "Source tests are not available yet",
  durationMs: 0,
  timestamp: new Date().toISOString(),
});

export async function testShellSource(input: {
  id: string;
  name: string;
  command: string;
}): Promise<TestEntry> {
  return unavailable("bash", input.id, input.name);
}

export async function testHttpSource(input: {
  id: string;
  name: string;
  httpUrl: string;
  httpHeaders?: Record<string, string>;
  httpJsonPath: string;
}): Promise<TestEntry> {
  return unavailable("http", input.id, input.name);
}
