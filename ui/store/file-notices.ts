// Files the store had to move aside, for the frame to tell the user about. The store may not
// show anything itself, so it keeps the notices here; the first subscriber gets those raised
// before it subscribed (the settings are read before the frame exists).

export interface MovedAsideNotice {
  /** The file that could not be read, as a full path. */
  path: string;
  /** Where its content was kept, as a full path. */
  aside: string;
}

type Listener = (notice: MovedAsideNotice) => void;

const pending: MovedAsideNotice[] = [];
const listeners = new Set<Listener>();

export function announceMovedAside(notice: MovedAsideNotice): void {
  if (listeners.size === 0) {
    pending.push(notice);
    return;
  }
  for (const listener of [...listeners]) listener(notice);
}

export function onFileMovedAside(listener: Listener): () => void {
  listeners.add(listener);
  for (const notice of pending.splice(0)) listener(notice);
  return () => {
    listeners.delete(listener);
  };
}
