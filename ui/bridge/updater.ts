import { listen } from "./event";
import { invoke } from "./invoke";

// The host's signed-update service: it asks the update endpoint, downloads, checks the
// signature with the compiled-in key and installs. The page passes no endpoint or key.

export type DownloadEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished"; data: Record<string, never> };

interface OfferRecord {
  rid: number;
  version: string;
  currentVersion: string;
  body: string | null;
  date: string | null;
}

export class Update {
  readonly rid: number;
  readonly version: string;
  readonly currentVersion: string;
  readonly body: string | null;
  readonly date: string | null;

  constructor(record: OfferRecord) {
    this.rid = record.rid;
    this.version = record.version;
    this.currentVersion = record.currentVersion;
    this.body = record.body;
    this.date = record.date;
  }

  /** Downloads, verifies and installs; events arrive in order while it runs. */
  async downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    const unlisten = await listen<{ rid: number } & DownloadEvent>("updater-download", (e) => {
      if (e.payload.rid !== this.rid) return;
      onEvent?.({ event: e.payload.event, data: e.payload.data } as DownloadEvent);
    });
    try {
      await invoke("plugin:updater|download_and_install", { rid: this.rid });
    } finally {
      unlisten();
    }
  }
}

/** False when this build's update settings are placeholders: then no check asks anyone. */
export async function configured(): Promise<boolean> {
  return (await invoke<boolean>("plugin:updater|configured")) === true;
}

/** The offered update, or null when the running version is the newest. */
export async function check(): Promise<Update | null> {
  const record = await invoke<OfferRecord | null>("plugin:updater|check");
  return record ? new Update(record) : null;
}
