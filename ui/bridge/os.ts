import { invoke } from "./invoke";

/** The system locale as a BCP 47 tag ("de-DE"), or null when it cannot be read. */
export async function locale(): Promise<string | null> {
  return invoke<string | null>("plugin:os|locale");
}
