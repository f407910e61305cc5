// Placeholder until the update check is built: it reports that nothing is available.

export interface UpdateCheckResult {
  available: boolean;
  version: string;
  currentVersion: string;
  notes: string | null;
  date: string | null;
  /** The updater's object for download and install; null when nothing is available. */
  handle: unknown;
}

export async function checkForUpdate(_options?: { rethrow?: boolean }): Promise<UpdateCheckResult> {
  return {
    available: false,
    version: "",
    currentVersion: "",
    notes: null,
    date: null,
    handle: null,
  };
}
