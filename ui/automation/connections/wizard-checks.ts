import { serviceAccountEmail, validateServiceAccountKey } from "../connectors/service-account-key";
import type { ConnectorAuth, ConnectorDefinition } from "../connectors/types";

// What the wizard's steps let through, recomputed on every change.

export interface AuthCheck {
  ok: boolean;
  reason?: string;
  /** Edit mode with a blank secret: the stored credential serves. */
  useExisting: boolean;
}

export interface ParameterCheck {
  ok: boolean;
  field?: string;
  reason?: string;
}

const MIN_TOKEN_LENGTH = 8;

export function checkAuth(
  auth: ConnectorAuth,
  secret: string,
  mode: { editing: boolean; requireCredentials: boolean },
): AuthCheck {
  const blank = secret.trim() === "";
  if (mode.editing && !mode.requireCredentials && blank) return { ok: true, useExisting: true };
  const fail = (reason: string): AuthCheck => ({ ok: false, reason, useExisting: false });
  switch (auth.type) {
    case "google-service-account": {
      const code = validateServiceAccountKey(secret);
      return code ? fail(code) : { ok: true, useExisting: false };
    }
    case "bearer-token":
    case "header-api-key":
      if (blank) return fail("empty");
      if (secret.trim().length < MIN_TOKEN_LENGTH) return fail("token-too-short");
      return { ok: true, useExisting: false };
    case "none":
      return { ok: true, useExisting: false };
    default:
      return fail("unsupported-auth");
  }
}

export function checkParameters(
  connector: ConnectorDefinition,
  parameters: Record<string, string>,
): ParameterCheck {
  for (const parameter of connector.parameters) {
    const value = parameters[parameter.key] ?? "";
    const reason =
      parameter.required && value.trim() === "" ? "required" : parameter.validator(value);
    if (reason) return { ok: false, field: parameter.key, reason };
  }
  return { ok: true };
}

/** The name offered for a new connection: the key's account, else the connector's name. */
export function suggestedName(
  connector: ConnectorDefinition,
  secret: string,
  displayName: string,
): string {
  if (connector.auth.type === "google-service-account") return serviceAccountEmail(secret) ?? "";
  return displayName;
}

/** Values are kept as validated: without surrounding white space. */
export function trimParameters(parameters: Record<string, string>): Record<string, string> {
  return Object.fromEntries(Object.entries(parameters).map(([k, v]) => [k, v.trim()]));
}
