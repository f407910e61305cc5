import { osType } from "../bridge/os";

// The operating-system type, read once per page life from what the host injected, and the
// feature gates built on it.

let cached: string | null = null;

/** "linux", "macos", "windows", ...; "unknown" when it cannot be read (also cached). */
export async function getOsType(): Promise<string> {
  if (cached !== null) return cached;
  let type: string;
  try {
    type = osType();
  } catch {
    type = "unknown";
  }
  cached = type;
  return type;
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
