import { invoke } from "./invoke";

// Desktop notifications. Loaded on first use: callers import it with import().

export type NotificationPermission = "granted" | "denied" | "default";

export interface NotificationOptions {
  title: string;
  body?: string;
}

/** The web view's own answer once it has one; until then the host's. */
export async function isPermissionGranted(): Promise<boolean> {
  const decided = typeof Notification === "undefined" ? "default" : Notification.permission;
  if (decided !== "default") return decided === "granted";
  return invoke<boolean>("plugin:notification|is_permission_granted");
}

export function requestPermission(): Promise<NotificationPermission> {
  return invoke<NotificationPermission>("plugin:notification|request_permission");
}

export async function sendNotification(options: NotificationOptions): Promise<void> {
  await invoke("plugin:notification|notify", { title: options.title, body: options.body });
}
