import { useEffect, useRef, type RefObject } from "react";

// After a change of page, focus goes to the new page's main heading, so that the keyboard
// continues in the page instead of from the document's start or in the sidebar.

const WAIT_MS = 5000;

function focusable(element: HTMLElement): HTMLElement {
  // Reachable by script only: the heading does not join the tab order.
  if (!element.hasAttribute("tabindex")) element.setAttribute("tabindex", "-1");
  return element;
}

/**
 * Focuses the h1 in `area` as soon as it shows (pages load and may show a skeleton first),
 * or the area itself if none shows in time. Leaves focus alone once it has moved on its own,
 * into a field that took it or an opened dialog. Returns a function that stops waiting.
 */
export function focusPageHeading(area: HTMLElement): () => void {
  const before = document.activeElement;
  const movedOnItsOwn = () => {
    const active = document.activeElement;
    return active !== null && active !== before && active !== document.body;
  };
  const attempt = (deadlinePassed: boolean): boolean => {
    if (movedOnItsOwn()) return true;
    const heading = area.querySelector("h1");
    if (!heading && !deadlinePassed) return false;
    focusable(heading instanceof HTMLElement ? heading : area).focus({ preventScroll: true });
    return true;
  };
  if (attempt(false)) return () => {};
  const observer = new MutationObserver(() => {
    if (attempt(false)) stop();
  });
  const timer = setTimeout(() => {
    attempt(true);
    stop();
  }, WAIT_MS);
  function stop() {
    observer.disconnect();
    clearTimeout(timer);
  }
  observer.observe(area, { childList: true, subtree: true });
  return stop;
}

/** Runs `focusPageHeading` on every change of path after the first page. */
export function useFocusPageHeading(pathname: string, area: RefObject<HTMLElement | null>): void {
  const shown = useRef(pathname);
  useEffect(() => {
    if (shown.current === pathname || !area.current) return;
    shown.current = pathname;
    return focusPageHeading(area.current);
  }, [pathname, area]);
}
