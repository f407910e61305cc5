import { scrubEvent } from "./crash-scrub";

// Crash reports go out only with the user's consent and a configured endpoint. The kit is
// imported on first use, so a user who never consents never loads it.

type CrashKit = typeof import("@sentry/browser");

export const CRASH_RELEASE = "zelvanor@1.0.8";
const PLACEHOLDER_ENDPOINT = "https://PLACEHOLDER@o0.ingest.sentry.io/0";

let running = false;
let kit: CrashKit | null = null;
let starting: Promise<void> | null = null;
// Bumped by every close, so a start that was still loading when reporting was switched
// off does not switch it back on.
let generation = 0;

function crashEndpoint(): string {
  return (import.meta.env.VITE_ZELVANOR_CRASH_DSN as string | undefined) || PLACEHOLDER_ENDPOINT;
}

export function isEndpointConfigured(endpoint: string = crashEndpoint()): boolean {
  return !endpoint.includes("PLACEHOLDER");
}

async function start(): Promise<void> {
  const startedIn = generation;
  try {
    const loaded = await import("@sentry/browser");
    if (startedIn !== generation) return;
    loaded.init({
      dsn: crashEndpoint(),
      release: CRASH_RELEASE,
      // This kit version replaced its single "send default personal data" switch by these.
      dataCollection: {
        userInfo: false,
        cookies: false,
        httpHeaders: false,
        urlQueryParams: false,
        httpBodies: [],
      },
      beforeBreadcrumb: () => null,
      beforeSend: (event) => scrubEvent(event),
    });
    kit = loaded;
    running = true;
  } catch (error) {
    console.error("[telemetry] init failed", error);
  }
}

export async function initCrashReporting(consent: unknown): Promise<void> {
  if (running || consent !== true || !isEndpointConfigured()) return;
  starting ??= start().finally(() => {
    starting = null;
  });
  await starting;
}

export function captureError(error: unknown): void {
  if (!running || !kit) return;
  try {
    kit.captureException(error);
  } catch {
    // Reporting must never become a second failure.
  }
}

export async function closeCrashReporting(): Promise<void> {
  generation += 1;
  const current = running ? kit : null;
  running = false;
  kit = null;
  if (!current) return;
  try {
    await current.close();
  } catch {
    // Closing only flushes what is pending; nothing to tell the user.
  }
}
