// Files the store had to move aside, and a configured data folder found missing, for the
// frame to tell the user about. The store may not show anything itself, so it keeps the
// notices here; the first subscriber gets those raised before it subscribed (the settings
// are read before the frame exists).

export interface MovedAsideNotice {
  /** The file that could not be read, as a full path. */
  path: string;
  /** Where its content was kept, as a full path. */
  aside: string;
}

class Notices<T> {
  private readonly pending: T[] = [];
  private readonly listeners = new Set<(notice: T) => void>();

  announce(notice: T): void {
    if (this.listeners.size === 0) {
      this.pending.push(notice);
      return;
    }
    for (const listener of [...this.listeners]) listener(notice);
  }

  listen(listener: (notice: T) => void): () => void {
    this.listeners.add(listener);
    for (const notice of this.pending.splice(0)) listener(notice);
    return () => {
      this.listeners.delete(listener);
    };
  }
}

const movedAside = new Notices<MovedAsideNotice>();
const folderMissing = new Notices<string>();

export function announceMovedAside(notice: MovedAsideNotice): void {
  movedAside.announce(notice);
}

export function onFileMovedAside(listener: (notice: MovedAsideNotice) => void): () => void {
  return movedAside.listen(listener);
}

/** The configured data folder at `path` is not there. */
export function announceDataFolderMissing(path: string): void {
  folderMissing.announce(path);
}

export function onDataFolderMissing(listener: (path: string) => void): () => void {
  return folderMissing.listen(listener);
}
