import { invoke } from "./invoke";

// Opens a link in the system's default program. The host opens only mailto:, tel:, http://
// and https:// links and rejects anything else.

export async function openUrl(url: string): Promise<void> {
  await invoke("plugin:shell|open", { url });
}
