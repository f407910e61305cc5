// Stand-in until the source tests land; the lead replaces it with the real module on merge.

import type { FetchLogItem } from "../store/types";

export type TestEntry = Omit<FetchLogItem, "skipped">;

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
