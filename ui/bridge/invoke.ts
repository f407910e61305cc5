// The one way the page talks to the host. Calls cross as JSON text; the host answers with
// JSON text or rejects with the plain error text.

interface BridgeHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { bridge?: BridgeHandler } };
  }
}

export type InvokeArgs = Record<string, unknown>;

export type Transport = (message: string) => Promise<unknown>;

let transport: Transport | null = null;

/** Replaces the host transport; tests install an in-memory host here. */
export function setTransport(next: Transport | null): void {
  transport = next;
}

function currentTransport(): Transport {
  if (transport) return transport;
  const handler = window.webkit?.messageHandlers?.bridge;
  if (!handler) throw new Error("The host bridge is not available");
  return (message) => handler.postMessage(message);
}

/** A WebKit error reply arrives as an Error object; callers want the plain text. */
function errorText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  if (typeof reason === "string") return reason;
  return String(reason);
}

export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  let reply: unknown;
  try {
    reply = await currentTransport()(JSON.stringify({ cmd, args }));
  } catch (reason) {
    throw errorText(reason);
  }
  if (typeof reply !== "string" || reply === "") return null as T;
  return JSON.parse(reply) as T;
}
