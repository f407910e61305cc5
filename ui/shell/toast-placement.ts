// Where the toast column goes: the first place, nearest the window's lower left corner, whose
// box meets none of the controls the user can reach now. On wide windows that is the empty
// lower part of the sidebar; with a dialog open it is beside, above or below the dialog; on
// narrow pages it is over text between the controls. Measured in the window as it is, again
// whenever the page moves under the toasts.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface ToastField {
  /** Where the column may lie: the window less a margin, the bottom bar and the sidebar's foot. */
  area: Box;
  /** Boxes the column must not meet: controls of the topmost layer, open dialogs and menus. */
  obstacles: Box[];
  /** An open modal dialog: with no free place the toasts go beneath its layer. */
  modal: boolean;
}

export interface ToastPlace {
  left: number;
  /** The column's lower edge: it grows upwards, so older toasts stay put when one arrives. */
  bottom: number;
  /**
   * "free": meets nothing. "under": beneath the open dialog's layer, so the dialog hides it
   * and its controls stay reachable. "crowded": no free place on the page; the toast lets
   * clicks through outside its own buttons.
   */
  layer: "free" | "under" | "crowded";
}

export const TOAST_GAP = 8;

const meets = (a: Box, b: Box) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

const overlapArea = (a: Box, b: Box) =>
  Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
  Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));

const boxAt = (left: number, bottom: number, width: number, height: number): Box => ({
  left,
  top: bottom - height,
  right: left + width,
  bottom,
});

const inside = (box: Box, area: Box) =>
  box.left >= area.left &&
  box.right <= area.right &&
  box.top >= area.top &&
  box.bottom <= area.bottom;

/**
 * The column's place for a column of `width` x `height`. `previous` stays while it is still
 * free, so the toasts do not hop while the page scrolls under them.
 */
export function placeToasts(
  field: ToastField,
  width: number,
  height: number,
  previous?: ToastPlace | null,
): ToastPlace {
  const { area, obstacles } = field;
  const free = (box: Box) => inside(box, area) && !obstacles.some((o) => meets(o, box));
  if (previous?.layer === "free" && free(boxAt(previous.left, previous.bottom, width, height)))
    return previous;

  // Every free place can slide until an edge touches the area's or an obstacle's edge, so
  // those edges are the only places worth trying.
  const lefts = new Set([area.left, area.right - width]);
  const bottoms = new Set([area.bottom, area.top + height]);
  for (const o of obstacles) {
    lefts.add(o.right + TOAST_GAP);
    lefts.add(o.left - TOAST_GAP - width);
    bottoms.add(o.top - TOAST_GAP);
    bottoms.add(o.bottom + TOAST_GAP + height);
  }
  const cost = (left: number, bottom: number) => left - area.left + (area.bottom - bottom);
  const tries: [number, number][] = [];
  for (const left of lefts) for (const bottom of bottoms) tries.push([left, bottom]);
  tries.sort((a, b) => cost(...a) - cost(...b));
  for (const [left, bottom] of tries)
    if (free(boxAt(left, bottom, width, height))) return { left, bottom, layer: "free" };

  const corner = { left: area.left, bottom: area.bottom };
  if (field.modal) return { ...corner, layer: "under" };
  // Nowhere free: the corner place that hides the least.
  const corners: [number, number][] = [
    [area.left, area.bottom],
    [area.right - width, area.bottom],
    [area.right - width, area.top + height],
    [area.left, area.top + height],
  ];
  const hidden = ([left, bottom]: [number, number]) => {
    const box = boxAt(left, bottom, width, height);
    return obstacles.reduce((sum, o) => sum + overlapArea(o, box), 0);
  };
  const [left, bottom] = corners.reduce((best, next) =>
    hidden(next) < hidden(best) ? next : best,
  );
  return { left, bottom, layer: "crowded" };
}

/**
 * A place for each toast, oldest first: each keeps its `previous` place while that stays
 * free, and the others, the toasts placed before them included, count as obstacles.
 */
export function placeEachToast(
  field: ToastField,
  width: number,
  toasts: readonly { id: string; height: number }[],
  previous: ReadonlyMap<string, ToastPlace>,
): Map<string, ToastPlace> {
  const places = new Map<string, ToastPlace>();
  const obstacles = [...field.obstacles];
  for (const { id, height } of toasts) {
    const place = placeToasts({ ...field, obstacles }, width, height, previous.get(id));
    places.set(id, place);
    obstacles.push(boxAt(place.left, place.bottom, width, height));
  }
  return places;
}

/** What can be pressed, besides disabled elements (they may be enabled a moment later). */
export const CONTROLS =
  "button, a[href], input:not([type=hidden]), select, textarea, [role=button], [role=menuitem], [role=option], [role=radio], [role=checkbox], [role=tab], [role=switch], [tabindex]:not([tabindex='-1'])";

/** Open layers that lie over the page; a modal one hides the page's controls. */
const MODALS = "[data-slot=dialog-content], [role=alertdialog], [aria-modal=true]";
const POPUPS =
  "[role=menu], [role=listbox], [role=dialog], [data-slot=select-content], [data-slot=date-picker-content], [data-slot=info-tip-content]";

const MARGIN = 12;

function boxOf(element: Element): Box | null {
  const rect = element.getBoundingClientRect();
  if (rect.width < 2 || rect.height < 2) return null;
  if ("checkVisibility" in element && !element.checkVisibility({ visibilityProperty: true }))
    return null;
  return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };
}

function onScreen(box: Box, width: number, height: number) {
  return box.right > 0 && box.bottom > 0 && box.left < width && box.top < height;
}

/** Reads the field from the document; `column` (the toaster) is left out of it. */
export function readToastField(column: Element | null): ToastField {
  const width = document.documentElement.clientWidth || window.innerWidth;
  const height = window.innerHeight;
  const area: Box = { left: MARGIN, top: MARGIN, right: width - MARGIN, bottom: height - MARGIN };
  // The bottom bar of narrow windows stays clear; so does the sidebar's version line, the
  // foot the toasts stand on in wide windows.
  for (const slot of ["bottom-nav", "sidebar-foot"]) {
    const bar = document.querySelector(`[data-slot=${slot}]`);
    const box = bar && boxOf(bar);
    if (box) area.bottom = Math.min(area.bottom, box.top - TOAST_GAP);
  }

  const outside = (element: Element) => !column?.contains(element);
  const modals = [...document.querySelectorAll(MODALS)].filter(outside);
  const layer = modals.at(-1);
  const obstacles: Box[] = [];
  const add = (element: Element) => {
    const box = boxOf(element);
    if (box && onScreen(box, width, height)) obstacles.push(box);
  };
  // A dialog keeps its whole box: its text belongs to what the user is doing there.
  for (const modal of modals) add(modal);
  for (const popup of document.querySelectorAll(POPUPS)) if (outside(popup)) add(popup);
  if (!layer)
    for (const control of document.querySelectorAll(CONTROLS)) if (outside(control)) add(control);
  return { area, obstacles, modal: layer !== undefined };
}
