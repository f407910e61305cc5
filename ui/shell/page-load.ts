// Whole-page loads, kept apart so tests can stand in for the browser's address bar.

/** Loads the page anew at `path`; the host serves the document for every route. */
export function loadPageAt(path: string): void {
  window.location.assign(path);
}

export function reloadPage(): void {
  window.location.reload();
}
