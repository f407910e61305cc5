// Checks of a pasted Google service-account key, before anything is stored or minted.

/** Google names every service account under this domain. */
export const SERVICE_ACCOUNT_EMAIL_DOMAIN = ".iam.gserviceaccount.com";
const PEM_BEGIN = "-----BEGIN";

export type ServiceAccountKeyCode =
  | "empty"
  | "invalid-json"
  | "not-object"
  | "wrong-type"
  | "missing-client-email"
  | "invalid-client-email-format"
  | "missing-private-key"
  | "invalid-private-key-format";

const nonEmptyText = (value: unknown): value is string => typeof value === "string" && value !== "";

/** Nothing when the text is an acceptable key, else the first failing check's code. */
export function validateServiceAccountKey(text: string): ServiceAccountKeyCode | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return "empty";
  let key: unknown;
  try {
    key = JSON.parse(trimmed);
  } catch {
    return "invalid-json";
  }
  if (key === null || typeof key !== "object") return "not-object";
  const fields = key as Record<string, unknown>;
  if (fields.type !== "service_account") return "wrong-type";
  if (!nonEmptyText(fields.client_email)) return "missing-client-email";
  if (!fields.client_email.endsWith(SERVICE_ACCOUNT_EMAIL_DOMAIN)) {
    return "invalid-client-email-format";
  }
  if (!nonEmptyText(fields.private_key)) return "missing-private-key";
  if (!fields.private_key.includes(PEM_BEGIN)) return "invalid-private-key-format";
  return undefined;
}

export function serviceAccountEmail(text: string): string | undefined {
  try {
    const key: unknown = JSON.parse(text);
    if (key !== null && typeof key === "object") {
      const email = (key as Record<string, unknown>).client_email;
      if (typeof email === "string") return email;
    }
  } catch {
    // not a key
  }
  return undefined;
}
