import { invoke } from "./invoke";

// Opens the system's print dialog for the page; printing reports nothing back.

export async function print(): Promise<void> {
  await invoke("plugin:webview|print");
}
