import { vi } from "vitest";
import { FakeHost } from "./fake-host";

/**
 * Starts a new page life: module state (caches, queues, counters) begins afresh and the
 * host is installed on the new bridge. Pass the previous host to keep its files and
 * secrets, as a reload of the page would.
 */
export async function freshPage<T>(
  load: () => Promise<T>,
  host: FakeHost = new FakeHost(),
): Promise<{ host: FakeHost; page: T }> {
  vi.resetModules();
  const { setTransport } = await import("../bridge/invoke");
  setTransport(host.transport);
  return { host, page: await load() };
}
