/** One step of the guided tour: the `data-tour` value it highlights and its texts. */
export interface TourStep {
  anchor: string;
  title: string;
  body: string;
  placement: "right" | "bottom";
}

export const TOUR_STEPS: readonly TourStep[] = [
  { anchor: "sidebar", title: "tour.sidebarTitle", body: "tour.sidebarBody", placement: "right" },
  { anchor: "add-kpi", title: "tour.addKpiTitle", body: "tour.addKpiBody", placement: "bottom" },
  { anchor: "nav-entry", title: "tour.entryTitle", body: "tour.entryBody", placement: "right" },
  {
    anchor: "nav-projects",
    title: "tour.projectsTitle",
    body: "tour.projectsBody",
    placement: "right",
  },
  {
    anchor: "nav-app-settings",
    title: "tour.settingsTitle",
    body: "tour.settingsBody",
    placement: "right",
  },
];

export const SPOTLIGHT_MARGIN = 6;
export const POPOVER_WIDTH = 320;
export const POPOVER_GAP = 12;
export const EDGE_MARGIN = 12;
export const POPOVER_HEIGHT = 180;
export const ANCHOR_CHECK_MS = 50;
export const ANCHOR_CHECKS = 50;

/**
 * The element that carries the anchor and takes up room on screen. The sidebar and the
 * bottom bar carry the same anchors and one of them is always hidden, so an element with
 * an empty box counts as absent: a bubble must not point at nothing.
 */
export function findAnchor(anchor: string, root: ParentNode = document): Element | null {
  for (const element of root.querySelectorAll(`[data-tour="${anchor}"]`)) {
    const box = element.getBoundingClientRect();
    if (box.width > 0 && box.height > 0) return element;
  }
  return null;
}

/** The steps whose anchor is on screen now, in table order. */
export function visibleSteps(find: (anchor: string) => Element | null = findAnchor): TourStep[] {
  return TOUR_STEPS.filter((step) => find(step.anchor) !== null);
}

export interface Rect {
  top: number;
  left: number;
  width: number;
  height: number;
}

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

/** The spotlight around the anchor and the popover's place beside it. */
export function tourGeometry(
  anchor: Rect,
  placement: TourStep["placement"],
  viewport: { width: number; height: number },
): { spotlight: Rect; popover: { top: number; left: number } } {
  const spotlight = {
    top: anchor.top - SPOTLIGHT_MARGIN,
    left: anchor.left - SPOTLIGHT_MARGIN,
    width: anchor.width + 2 * SPOTLIGHT_MARGIN,
    height: anchor.height + 2 * SPOTLIGHT_MARGIN,
  };
  const rightmost = viewport.width - POPOVER_WIDTH - EDGE_MARGIN;
  const popover =
    placement === "bottom"
      ? {
          top: spotlight.top + spotlight.height + POPOVER_GAP,
          left: clamp(spotlight.left, EDGE_MARGIN, rightmost),
        }
      : {
          top: clamp(spotlight.top, EDGE_MARGIN, viewport.height - POPOVER_HEIGHT),
          left: clamp(spotlight.left + spotlight.width + POPOVER_GAP, EDGE_MARGIN, rightmost),
        };
  return { spotlight, popover };
}

/** Resolves once an element carries the anchor, or after the last of `checks` looks. */
export function waitForAnchor(
  anchor: string,
  checks = ANCHOR_CHECKS,
  find: (anchor: string) => Element | null = findAnchor,
): Promise<void> {
  return new Promise((resolve) => {
    let looked = 0;
    const look = () => {
      if (find(anchor) !== null || looked >= checks) return resolve();
      looked += 1;
      setTimeout(look, ANCHOR_CHECK_MS);
    };
    look();
  });
}
