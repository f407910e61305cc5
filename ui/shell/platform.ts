import { osType } from "../bridge/os";

// The operating-system type, read once per page life from what the host injected, and the
// feature gates built on it.

let cached: string | null = null;

function readOsType(): string {
  if (cached !== null) return cached;
  try {
    cached = osType();
  } catch {
    cached = "unknown";
  }
  return cached;
}

/** "linux", "macos", "windows", ...; "unknown" when it cannot be read (also cached). */
export async function getOsType(): Promise<string> {
  return readOsType();
}

export async function isMacOS(): Promise<boolean> {
  return (await getOsType()) === "macos";
}

export async function isDesktop(): Promise<boolean> {
  const type = await getOsType();
  return type === "macos" || type === "windows" || type === "linux";
}

/**
 * Automatic fetching and the scheduler, shell sources, the run-now and refresh buttons and
 * launch at login: on macOS, and on Linux, where the host provides the same services.
 */
export async function supportsAutomation(): Promise<boolean> {
  const type = await getOsType();
  return type === "macos" || type === "linux";
}

/**
 * The keys to look a text up by where the text names the Mac: on macOS the text itself;
 * elsewhere first its twin `<key>Local`, worded for any system, which i18next prefers when
 * it exists.
 */
export function systemTextKeys(key: string, type: string = readOsType()): string[] {
  return type === "macos" ? [key] : [`${key}Local`, key];
}
