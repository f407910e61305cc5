import { invoke } from "./invoke";

// The application's version as the host reports it. Loaded on first use: callers import it
// with import().

export function getVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
