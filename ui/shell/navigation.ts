import { loadPageAt } from "./page-load";

// Navigation for code outside the pages (toast actions, the scheduler's notices). The frame
// installs the router's navigate function on every run of its start-up block.

export type NavigateHandler = (path: string) => void;

let handler: NavigateHandler | null = null;

export function setNavigateHandler(navigate: NavigateHandler): void {
  handler = navigate;
}

export function navigateTo(path: string): void {
  if (handler) handler(path);
  else loadPageAt(path);
}
