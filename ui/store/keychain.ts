import { invoke } from "../bridge/invoke";

// Thin calls of the host's secret-store commands; failures are the commands' error texts.

/** Refusal of an account name that could reach another account's secret. */
export class CredentialAccountError extends Error {
  override name = "CredentialAccountError";
}

// Blanks of any kind (the host would trim some of them away), controls, format characters
// such as zero-width spaces and byte-order marks, and unpaired surrogates. The host refuses
// the same characters.
const UNUSABLE_IN_ACCOUNT = /[\p{White_Space}\p{Cc}\p{Cf}\p{Cs}\p{Zs}\p{Zl}\p{Zp}]/u;

/**
 * Whether a text may be (part of) a secret-store account name: not empty and free of any
 * character that a store or a reader could drop, so two names never meet in one account.
 */
export function isUsableAccountName(text: unknown): text is string {
  return typeof text === "string" && text !== "" && !UNUSABLE_IN_ACCOUNT.test(text);
}

function checked(account: string): string {
  if (!isUsableAccountName(account)) {
    throw new CredentialAccountError(
      `The credential account ${JSON.stringify(account)} holds blanks, control or format characters; it is not used`,
    );
  }
  return account;
}

export async function keychainSet(account: string, value: string): Promise<void> {
  await invoke("keychain_set", { account: checked(account), value });
}

export async function keychainGet(account: string): Promise<string | null> {
  return invoke<string | null>("keychain_get", { account: checked(account) });
}

export async function keychainDelete(account: string): Promise<void> {
  await invoke("keychain_delete", { account: checked(account) });
}
