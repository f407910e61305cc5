import type { DownloadEvent, Update } from "../../bridge/updater";

export interface UpdateProgress {
  downloaded: number;
  contentLength: number | null;
  percent: number | null;
}

/** Folds the service's download events into progress reports. */
export function progressTracker(report: (progress: UpdateProgress) => void) {
  let downloaded = 0;
  let contentLength: number | null = null;
  return (event: DownloadEvent) => {
    if (event.event === "Started") {
      contentLength = event.data.contentLength ?? null;
      report({ downloaded: 0, contentLength, percent: 0 });
    } else if (event.event === "Progress") {
      downloaded += event.data.chunkLength;
      const percent = contentLength ? Math.min(100, (downloaded / contentLength) * 100) : null;
      report({ downloaded, contentLength, percent });
    } else {
      report({ downloaded: contentLength ?? downloaded, contentLength, percent: 100 });
    }
  };
}

/** Downloads and installs `handle`, then restarts; resolves only if the restart returns. */
export async function installUpdate(
  handle: Update,
  onProgress?: (progress: UpdateProgress) => void,
): Promise<void> {
  await handle.downloadAndInstall(progressTracker((p) => onProgress?.(p)));
  const { relaunch } = await import("../../bridge/process");
  await relaunch();
}
