import { i18n } from "../i18n/i18n";
import { onFileMovedAside, type MovedAsideNotice } from "../store/file-notices";
import { toast } from "./toast";

// The store moves an unreadable file aside before replacing it; the user hears of it here,
// one error toast per file.

function baseName(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

export function showMovedAsideToast({ path, aside }: MovedAsideNotice): void {
  const name = baseName(path);
  toast.error(i18n.t("store:movedAside.title", { name }), {
    description: i18n.t("store:movedAside.description", { name, copy: aside }),
  });
}

/** Shows the notices raised so far and every later one; returns the unsubscribe. */
export function showFileNoticeToasts(): () => void {
  return onFileMovedAside(showMovedAsideToast);
}
