import { i18n } from "../../i18n/i18n";
import {
  CredentialAccountError,
  readConnectionCredentials,
  createConnection,
  updateConnection,
} from "../../store/connection-store";
import type { Connection, CredentialRecord } from "../../store/types";
import { credentialSecret, mintGoogleToken } from "../connectors/auth-header";
import type { FetchMetricResult } from "../connectors/engine";
import type { ConnectorDefinition } from "../connectors/types";
import { trimParameters } from "./wizard-checks";
import { testConnectorRequest } from "./test-connector-request";

// The wizard's test and save, apart from the dialog that shows them.

/** A failure as the wizard shows it; a refused credential account in the user's words. */
export function wizardErrorText(error: unknown): string {
  if (error instanceof CredentialAccountError) return i18n.t("errors:credentialAccountMismatch");
  return error instanceof Error ? error.message : String(error);
}

/** Tests with the typed secret, or in edit mode with a blank one, the stored credential. */
export async function runWizardTest(
  connector: ConnectorDefinition,
  secret: string,
  parameters: Record<string, string>,
  existing: Connection | undefined,
): Promise<FetchMetricResult> {
  const metric = connector.metrics[0];
  if (!metric) return { ok: false, error: "Connector has no metrics defined" };
  const { auth } = connector;
  if (
    auth.type !== "google-service-account" &&
    auth.type !== "bearer-token" &&
    auth.type !== "header-api-key"
  ) {
    return { ok: false, error: "Unsupported auth scheme" };
  }
  try {
    // A key is used exactly as pasted; a token without surrounding blanks.
    let typed = auth.type === "google-service-account" ? secret : secret.trim();
    if (typed.trim() === "" && existing) {
      const stored = credentialSecret(auth, await readConnectionCredentials(existing));
      if (stored === undefined) return { ok: false, error: "No credentials stored" };
      typed = stored;
    }
    const token =
      auth.type === "google-service-account"
        ? await mintGoogleToken(typed, auth.scope ?? "")
        : typed;
    const headerName = auth.type === "header-api-key" ? auth.headerName : undefined;
    return await testConnectorRequest(metric, parameters, token, headerName);
  } catch (error) {
    return { ok: false, error: wizardErrorText(error) };
  }
}

export function buildCredential(
  connector: ConnectorDefinition,
  secret: string,
): CredentialRecord | undefined {
  if (secret.trim() === "") return undefined;
  switch (connector.auth.type) {
    case "google-service-account":
      return { type: "google-service-account", keyJson: secret };
    case "bearer-token":
    case "header-api-key":
      return { type: connector.auth.type, token: secret.trim() };
    default:
      throw new Error("Unsupported auth scheme");
  }
}

export async function saveWizard(
  connector: ConnectorDefinition,
  fields: { name: string; secret: string; parameters: Record<string, string> },
  existing: Connection | undefined,
): Promise<Connection> {
  const credentials = buildCredential(connector, fields.secret);
  const parameters = trimParameters(fields.parameters);
  const now = new Date().toISOString();
  if (existing) {
    const updated = await updateConnection(existing.id, {
      name: fields.name,
      parameters,
      ...(credentials ? { credentials } : {}),
      lastValidatedAt: now,
      lastValidationError: null,
    });
    if (!updated) throw new Error("Connection vanished during update");
    return updated;
  }
  if (!credentials) throw new Error("New connection requires credentials");
  return createConnection({
    name: fields.name,
    connectorId: connector.id,
    parameters,
    credentials,
    lastValidatedAt: now,
  });
}
