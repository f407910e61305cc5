import { invoke } from "./invoke";

// Restarting the application (after an update is installed). Loaded on first use.

/** Starts the application afresh; resolves only if the restart failed to happen. */
export async function relaunch(): Promise<void> {
  await invoke("plugin:process|restart");
}
