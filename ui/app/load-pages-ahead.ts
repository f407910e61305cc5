import { loadPages, pageAt } from "./app-routes";

/** From the frame's mount: by then the start is over, the dashboard has drawn its cards. */
export const LOAD_PAGES_AHEAD_MS = 2000;

const INTENTS = ["pointerdown", "focusin", "pointerover"] as const;

/**
 * Loads the pages' code ahead so that a first visit finds it there: all of them once the start
 * is over, and the one a link leads to as soon as the pointer goes down on it or it takes the
 * focus. A pointer over a link counts once the start is over only: the window may open under
 * a resting pointer, and the detail page brings the chart library. Returns the cleanup.
 */
export function loadPagesAhead(delayMs = LOAD_PAGES_AHEAD_MS): () => void {
  let startOver = false;
  const onIntent = (event: Event) => {
    if (event.type === "pointerover" && !startOver) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!(link instanceof HTMLAnchorElement) || link.origin !== window.location.origin) return;
    void pageAt(link.pathname)?.load();
  };
  for (const type of INTENTS) document.addEventListener(type, onIntent, true);
  const timer = setTimeout(() => {
    startOver = true;
    void loadPages();
  }, delayMs);
  return () => {
    clearTimeout(timer);
    for (const type of INTENTS) document.removeEventListener(type, onIntent, true);
  };
}
