import { HostFailure, readRejection } from "./host-failure";

// The one way the page talks to the host. Calls cross as JSON text; the host answers with
// JSON text or rejects with its failure (host-failure.ts). `invoke` rejects with the plain
// error text; the few callers that tell failures apart by their code use `invokeCoded`.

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

/** The host's reply; rejects with a HostFailure. */
async function send(cmd: string, args: InvokeArgs): Promise<unknown> {
  try {
    return await currentTransport()(JSON.stringify({ cmd, args }));
  } catch (reason) {
    throw readRejection(reason);
  }
}

function valueOf<T>(reply: unknown): T {
  if (typeof reply !== "string" || reply === "") return null as T;
  return JSON.parse(reply) as T;
}

/** Rejects with the host's failure, its code kept. */
export async function invokeCoded<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  return valueOf<T>(await send(cmd, args));
}

/** As `invokeCoded`, but rejects with the failure's text alone. */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  try {
    return await invokeCoded<T>(cmd, args);
  } catch (failure) {
    throw failure instanceof HostFailure ? failure.message : failure;
  }
}
