import { invoke } from "../bridge/invoke";

// Thin calls of the host's secret-store commands; failures are the commands' error texts.

export async function keychainSet(account: string, value: string): Promise<void> {
  await invoke("keychain_set", { account, value });
}

export function keychainGet(account: string): Promise<string | null> {
  return invoke<string | null>("keychain_get", { account });
}

export async function keychainDelete(account: string): Promise<void> {
  await invoke("keychain_delete", { account });
}
