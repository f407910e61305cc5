import { invoke } from "./invoke";

// Events pushed by the host ("navigate" today). The host queues them until the page has
// said, through plugin:event|listen, that it listens to that event.

export interface HostEvent<T> {
  event: string;
  payload: T;
}

export type EventCallback<T> = (event: HostEvent<T>) => void;
export type UnlistenFn = () => void;

const listeners = new Map<string, Set<EventCallback<unknown>>>();

function emitLocal(event: string, payloadJson: string): void {
  const set = listeners.get(event);
  if (!set) return;
  let payload: unknown;
  try {
    payload = JSON.parse(payloadJson);
  } catch {
    payload = payloadJson;
  }
  for (const cb of [...set]) cb({ event, payload });
}

declare global {
  interface Window {
    __zelvanorBridge?: { emit: (event: string, payloadJson: string) => void };
  }
}

if (typeof window !== "undefined") window.__zelvanorBridge = { emit: emitLocal };

export async function listen<T>(event: string, callback: EventCallback<T>): Promise<UnlistenFn> {
  let set = listeners.get(event);
  const first = !set;
  if (!set) {
    set = new Set();
    listeners.set(event, set);
  }
  set.add(callback as EventCallback<unknown>);
  if (first) await invoke("plugin:event|listen", { event });
  return () => {
    const current = listeners.get(event);
    if (!current) return;
    current.delete(callback as EventCallback<unknown>);
    if (current.size === 0) {
      listeners.delete(event);
      void invoke("plugin:event|unlisten", { event }).catch(() => {});
    }
  };
}
