import { onFolderMoved } from "../bridge/fs";
import { i18n } from "../i18n/i18n";
import { onFileMovedAside, type MovedAsideNotice } from "../store/file-notices";
import { toast } from "./toast";

// The store moves an unreadable file aside before replacing it; the user hears of it here,
// one error toast per file. So of a write the host refused because its folder was moved or
// replaced: one toast per refused call.

function baseName(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

export function showMovedAsideToast({ path, aside }: MovedAsideNotice): void {
  const name = baseName(path);
  toast.error(i18n.t("store:movedAside.title", { name }), {
    description: i18n.t("store:movedAside.description", { name, copy: aside }),
  });
}

function showFolderMovedToast(folder: string): void {
  toast.error(i18n.t("store:folderMoved.title"), {
    description: i18n.t("store:folderMoved.description", { folder }),
  });
}

/** Shows the notices raised so far and every later one; returns the unsubscribe. */
export function showFileNoticeToasts(): () => void {
  const stopMovedAside = onFileMovedAside(showMovedAsideToast);
  const stopFolderMoved = onFolderMoved(showFolderMovedToast);
  return () => {
    stopMovedAside();
    stopFolderMoved();
  };
}
