import { captureError } from "./crash-reporting";

// The two window-wide handlers the entry module installs before anything renders.

const EDITABLE = "input, textarea, [contenteditable='true']";

function allowsNativeMenu(target: EventTarget | null): boolean {
  if (window.getSelection()?.toString()) return true;
  if (!(target instanceof Element)) return false;
  if (target instanceof HTMLElement && target.isContentEditable) return true;
  if (target.tagName === "INPUT" || target.tagName === "TEXTAREA") return true;
  return target.closest(EDITABLE) !== null;
}

/** The web view's menu (reload, inspect, ...) only where it helps: text fields and selections. */
export function suppressContextMenu(event: MouseEvent): void {
  if (!allowsNativeMenu(event.target)) event.preventDefault();
}

/** Logged and reported, not cancelled, so the web view's own console line stays too. */
export function reportUnhandledRejection(event: PromiseRejectionEvent): void {
  console.error("[unhandledrejection]", event.reason);
  captureError(event.reason);
}
