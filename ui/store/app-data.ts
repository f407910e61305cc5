import { exists, mkdir, type FsOptions } from "../bridge/fs";

// The folder in the app-data directory that holds the settings file and the connection
// list. It never moves with a custom data directory.

export const STORE_FOLDER = "zelvanor";
export const APP_DATA: FsOptions = { baseDir: "AppData" };

export async function ensureStoreFolder(): Promise<void> {
  // A failing existence test counts as a missing folder; mkdir then reports the real cause.
  const present = await exists(STORE_FOLDER, APP_DATA).catch(() => false);
  if (!present) await mkdir(STORE_FOLDER, { ...APP_DATA, recursive: true });
}
