import { onFolderMoved } from "../bridge/fs";
import { i18n } from "../i18n/i18n";
import {
  onDataFolderMissing,
  onFileMovedAside,
  type MovedAsideNotice,
} from "../store/file-notices";
import { toast } from "./toast";

// The store moves an unreadable file aside before replacing it; the user hears of it here,
// one error toast per file. So of a write the host refused because its folder was moved or
// replaced (once per folder), and of a configured data folder missing at start.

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

function showFolderMissingToast(folder: string): void {
  toast.error(i18n.t("store:folderMissing.title"), {
    description: i18n.t("store:folderMissing.description", { folder }),
  });
}

/** Shows the notices raised so far and every later one; returns the unsubscribe. */
export function showFileNoticeToasts(): () => void {
  const stops = [
    onFileMovedAside(showMovedAsideToast),
    onFolderMoved(showFolderMovedToast),
    onDataFolderMissing(showFolderMissingToast),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}
