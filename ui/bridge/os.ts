import { invoke } from "./invoke";

declare global {
  interface Window {
    /** Set by the host at document start. */
    __zelvanorOs?: { type: string; locale: string | null };
  }
}

/** The system locale as a BCP 47 tag ("de-DE"), or null when it cannot be read. */
export async function locale(): Promise<string | null> {
  // The host hands the page the same answer at document start: no call on the way to the
  // first paint.
  const os = typeof window === "undefined" ? undefined : window.__zelvanorOs;
  if (os && (typeof os.locale === "string" || os.locale === null)) return os.locale;
  return invoke<string | null>("plugin:os|locale");
}

/** The operating-system type the host hands the page ("linux"); no call needed. Throws when the host gave none. */
export function osType(): string {
  const os = typeof window === "undefined" ? undefined : window.__zelvanorOs;
  if (!os || typeof os.type !== "string" || os.type === "") {
    throw new Error("The operating-system type is not available");
  }
  return os.type;
}
