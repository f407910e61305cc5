// The address of the feedback mail, a build setting (ZELVANOR_SUPPORT_EMAIL).
export const SUPPORT_EMAIL =
  (import.meta.env.VITE_ZELVANOR_SUPPORT_EMAIL as string | undefined) ||
  "support@harbenquistol.com";
