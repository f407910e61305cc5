// Every writer of the workspace announces its change with this window event. The pages' data
// loaders hear it through `onDataChanged`, merged: once a frame at most, and while a batch of
// writes runs (a save of many values, a refresh of every automatic KPI) once after it ends.
// A load reads many files; one per write made a save of 100 values five times slower.

export const DATA_CHANGED_EVENT = "kpi-data-changed";

export function notifyDataChanged(): void {
  window.dispatchEvent(new Event(DATA_CHANGED_EVENT));
}

const listeners = new Set<() => void>();
let openBatches = 0;
let pending = false;
let frameAsked = false;

function nextFrame(run: () => void): void {
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(run);
  else setTimeout(run, 16);
}

function passOn(): void {
  if (!pending || openBatches > 0 || frameAsked) return;
  frameAsked = true;
  nextFrame(() => {
    frameAsked = false;
    if (openBatches > 0) return;
    pending = false;
    for (const listener of [...listeners]) listener();
  });
}

function onEvent(): void {
  pending = true;
  passOn();
}

/** Calls `listener` after changes, merged as above; returns the call that stops it. */
export function onDataChanged(listener: () => void): () => void {
  if (listeners.size === 0) window.addEventListener(DATA_CHANGED_EVENT, onEvent);
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) window.removeEventListener(DATA_CHANGED_EVENT, onEvent);
  };
}

/**
 * Runs a batch of writes: the loaders hear of its changes, and of any other made meanwhile,
 * once after it has ended, failed or not.
 */
export async function inDataBatch<T>(work: () => Promise<T>): Promise<T> {
  openBatches += 1;
  try {
    return await work();
  } finally {
    openBatches -= 1;
    passOn();
  }
}
