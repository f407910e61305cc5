// Every writer of the workspace announces its change with this window event; each mounted
// data loader reloads on it.

export const DATA_CHANGED_EVENT = "kpi-data-changed";

export function notifyDataChanged(): void {
  window.dispatchEvent(new Event(DATA_CHANGED_EVENT));
}
