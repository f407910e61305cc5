import { APP_DATA, ensureStoreFolder } from "./app-data";
import { generateId } from "./generate-id";
import { isArray, isPlainObject, readJsonFile, UNCHANGED } from "./json-file";
import {
  CredentialAccountError,
  isUsableAccountName,
  keychainDelete,
  keychainGet,
  keychainSet,
} from "./keychain";
import { SerialQueue } from "./serial-queue";
import { keepIdentifiedRecords, updateRecordList, type RecordListChange } from "./stored-records";
import type { Connection, CredentialRecord } from "./types";

// The user's connections to outside services. The list file never holds a secret: each
// connection's credentials live in the secret store under its `credentialRef`, which is
// always "connection." followed by its id.

export const CONNECTIONS_PATH = "zelvanor/connections.json";
export const CREDENTIAL_ACCOUNT_PREFIX = "connection.";
export const CONNECTIONS_CHANGED_EVENT = "zelvanor:connections-changed";
const FILE_OPTIONS = { fs: APP_DATA, shape: isArray, quiet: true };

export interface ConnectionInput {
  name: string;
  connectorId: string;
  parameters: Record<string, string>;
  credentials: CredentialRecord;
  /** Stamped in the same write, so a verified connection never exists unverified. */
  lastValidatedAt?: string;
}

export interface ConnectionPatch {
  name?: string;
  parameters?: Record<string, string>;
  credentials?: CredentialRecord;
  lastValidatedAt?: string;
  /** A present key without a value clears the stored error. */
  lastValidationError?: string | null;
}

// Every read-modify-write of the list runs here, so overlapping saves keep each other's changes.
const listQueue = new SerialQueue();

export function notifyConnectionsChanged(): void {
  if (typeof window === "undefined") return;
  window.dispatchEvent(new CustomEvent(CONNECTIONS_CHANGED_EVENT));
}

export async function readConnectionsFile(): Promise<Connection[]> {
  const list = await readJsonFile<unknown[]>(CONNECTIONS_PATH, [], FILE_OPTIONS);
  return keepIdentifiedRecords<Connection>(list, CONNECTIONS_PATH);
}

export { CredentialAccountError };

/**
 * The secret-store account of a connection, always derived from its own id: the file could
 * otherwise point a connection at any secret of the application. A stored `credentialRef`
 * that differs is refused, not followed, and so is an id with a blank, control or format
 * character anywhere: "a\u0085" must never come near the secret of "a".
 */
export function credentialAccount(connection: Pick<Connection, "id" | "credentialRef">): string {
  const { id, credentialRef } = connection;
  const account = CREDENTIAL_ACCOUNT_PREFIX + id;
  if (!isUsableAccountName(id)) {
    throw new CredentialAccountError(
      `Connection ${JSON.stringify(id)} has blanks, control or format characters in its id, which could name another connection's credential account; its credentials are not used`,
    );
  }
  if (credentialRef !== account) {
    throw new CredentialAccountError(
      `Connection ${JSON.stringify(id)} names the credential account ${JSON.stringify(credentialRef)} instead of ${JSON.stringify(account)}; its credentials are not used`,
    );
  }
  return account;
}

/** Whether the record's stored account is its own (see `credentialAccount`). */
export function ownsCredentialAccount(connection: Pick<Connection, "id" | "credentialRef">) {
  try {
    credentialAccount(connection);
    return true;
  } catch {
    return false;
  }
}

type ListChange = RecordListChange<Connection>;

/**
 * Applies a change to the list as the file holds it when it is written; elements that are no
 * records stay. Without taking the queue: only for sequences inside it.
 */
export async function updateConnectionsFile(change: ListChange): Promise<boolean> {
  await ensureStoreFolder();
  const wrote = await updateRecordList(CONNECTIONS_PATH, change, FILE_OPTIONS);
  if (wrote) notifyConnectionsChanged();
  return wrote;
}

/** Holds the list's queue for a sequence that reads, changes and writes it (the import). */
export function withConnectionListQueue<T>(sequence: () => Promise<T>): Promise<T> {
  return listQueue.run(sequence);
}

export function listConnections(): Promise<Connection[]> {
  return readConnectionsFile();
}

export async function listConnectionsForConnector(connectorId: string): Promise<Connection[]> {
  return (await readConnectionsFile()).filter((c) => c.connectorId === connectorId);
}

export async function getConnection(id: string): Promise<Connection | undefined> {
  return (await readConnectionsFile()).find((c) => c.id === id);
}

export async function createConnection(input: ConnectionInput): Promise<Connection> {
  const id = generateId(10);
  const credentialRef = CREDENTIAL_ACCOUNT_PREFIX + id;
  await keychainSet(credentialRef, JSON.stringify(input.credentials));
  const connection: Connection = {
    id,
    name: input.name.trim() || "Unnamed",
    connectorId: input.connectorId,
    createdAt: new Date().toISOString(),
    parameters: input.parameters,
    credentialRef,
    ...(input.lastValidatedAt !== undefined ? { lastValidatedAt: input.lastValidatedAt } : {}),
  };
  try {
    await listQueue.run(() => updateConnectionsFile((list) => [...list, connection]));
  } catch (error) {
    // No record points at the secret, so it must not stay behind.
    await keychainDelete(credentialRef).catch(() => undefined);
    throw error;
  }
  return connection;
}

export function updateConnection(
  id: string,
  patch: ConnectionPatch,
): Promise<Connection | undefined> {
  return listQueue.run(async () => {
    let updated: Connection | undefined;
    await updateConnectionsFile(async (list) => {
      const index = list.findIndex((c) => c.id === id);
      updated = undefined;
      if (index < 0) return UNCHANGED;
      const current = list[index];
      if (patch.credentials !== undefined) {
        await keychainSet(credentialAccount(current), JSON.stringify(patch.credentials));
      }
      const next: Connection = { ...current };
      const name = patch.name?.trim();
      if (name) next.name = name;
      if (patch.parameters !== undefined) next.parameters = patch.parameters;
      if (patch.lastValidatedAt !== undefined) next.lastValidatedAt = patch.lastValidatedAt;
      if ("lastValidationError" in patch) {
        if (patch.lastValidationError == null) delete next.lastValidationError;
        else next.lastValidationError = patch.lastValidationError;
      }
      updated = next;
      return list.map((c, i) => (i === index ? next : c));
    });
    return updated;
  });
}

export async function deleteConnection(id: string): Promise<void> {
  await listQueue.run(() =>
    updateConnectionsFile(async (list) => {
      const found = list.find((c) => c.id === id);
      if (!found) return UNCHANGED;
      const rest = list.filter((c) => c.id !== id);
      // Only its own secret goes, and not while another record of that id still uses it.
      if (ownsCredentialAccount(found) && !rest.some((c) => c.id === found.id)) {
        await keychainDelete(credentialAccount(found)).catch(() => undefined);
      }
      return rest;
    }),
  );
}

/** Replaces the whole list. */
export async function setConnections(list: Connection[]): Promise<void> {
  await listQueue.run(() => updateConnectionsFile(() => list));
}

/**
 * Null when there is no item, it is empty or it is not a JSON object; a record whose stored
 * account is not its own fails with `CredentialAccountError`.
 */
export async function readConnectionCredentials(
  connection: Connection,
): Promise<CredentialRecord | null> {
  const text = await keychainGet(credentialAccount(connection));
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    return isPlainObject(value) ? (value as CredentialRecord) : null;
  } catch {
    return null;
  }
}
