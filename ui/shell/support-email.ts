// Where the connector requests and feedback mails go; a build setting.
export const SUPPORT_EMAIL =
  (import.meta.env.VITE_ZELVANOR_SUPPORT_EMAIL as string | undefined) || "support@zelvanor.app";
