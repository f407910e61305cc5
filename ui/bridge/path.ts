import { invoke } from "./invoke";
import type { BaseDirectory } from "./fs";

// Folder resolution by the host: app data ($XDG_DATA_HOME/<identifier>), home, resources.

const cache = new Map<BaseDirectory, Promise<string>>();

export function resolveDirectory(directory: BaseDirectory): Promise<string> {
  let dir = cache.get(directory);
  if (!dir) {
    dir = invoke<string>("plugin:path|resolve_directory", { directory });
    dir.catch(() => cache.delete(directory));
    cache.set(directory, dir);
  }
  return dir;
}

export const appDataDir = () => resolveDirectory("AppData");
export const homeDir = () => resolveDirectory("Home");
export const resourceDir = () => resolveDirectory("Resource");

/** Joins path parts with single slashes. */
export function join(...parts: string[]): string {
  const joined = parts.filter((p) => p !== "").join("/");
  return joined.replace(/\/{2,}/g, "/");
}
