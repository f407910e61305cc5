import { invoke } from "../../bridge/invoke";
import { i18n } from "../../i18n/i18n";
import { systemTextKeys } from "../../shell/platform";
import { readConnectionCredentials } from "../../store/connection-store";
import type { Connection, CredentialRecord } from "../../store/types";
import type { ConnectorAuth, ConnectorDefinition } from "./types";

// How a request to a service proves who is asking.

export interface AuthHeader {
  name: string;
  value: string;
}

export type AuthHeaderResult = { ok: true; header?: AuthHeader } | { ok: false; error: string };

export function mintGoogleToken(keyJson: string, scope: string): Promise<string> {
  return invoke<string>("mint_google_access_token", { keyJson, scope });
}

/**
 * The secret of a stored credential when its type is the connector's own auth type, else
 * nothing. The engine and the connection wizard both decide through this.
 */
export function credentialSecret(
  auth: ConnectorAuth,
  record: CredentialRecord | null,
): string | undefined {
  if (!record || record.type !== auth.type) return undefined;
  const secret = record.type === "google-service-account" ? record.keyJson : record.token;
  return typeof secret === "string" ? secret : undefined;
}

/** The header that carries a token (or a minted access token) for this auth type. */
export function tokenHeader(auth: ConnectorAuth, token: string): AuthHeader {
  if (auth.type === "header-api-key" && auth.headerName) {
    return { name: auth.headerName, value: token };
  }
  return { name: "Authorization", value: `Bearer ${token}` };
}

export async function buildAuthHeader(
  connector: ConnectorDefinition,
  connection: Connection,
): Promise<AuthHeaderResult> {
  const { auth } = connector;
  const record = await readConnectionCredentials(connection);
  if (!record) return { ok: false, error: i18n.t(systemTextKeys("errors:credentialsMissing")) };
  switch (auth.type) {
    case "google-service-account":
    case "bearer-token":
    case "header-api-key": {
      const secret = credentialSecret(auth, record);
      if (secret === undefined) {
        return { ok: false, error: `Credential type mismatch (expected ${auth.type})` };
      }
      if (auth.type !== "google-service-account") {
        return { ok: true, header: tokenHeader(auth, secret) };
      }
      try {
        const token = await mintGoogleToken(secret, auth.scope ?? "");
        return { ok: true, header: tokenHeader(auth, token) };
      } catch (error) {
        return { ok: false, error: String(error instanceof Error ? error.message : error) };
      }
    }
    case "none":
      return { ok: true };
    default:
      return { ok: false, error: "Unsupported auth scheme" };
  }
}
