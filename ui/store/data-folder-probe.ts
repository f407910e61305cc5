import { mkdir, remove, watchFolder, writeTextFile } from "../bridge/fs";
import { generateId } from "./generate-id";

// A data folder is only taken once the application has shown it can create, write and remove
// a file there; otherwise the workspace would look empty or writes would fail later.

/** Creates `path` when missing and writes and removes a probe file; rejects when it cannot. */
export async function probeDataFolder(path: string): Promise<void> {
  if (!path.startsWith("/")) throw new Error(`${path}: not an absolute folder path`);
  const folder = path.replace(/\/+$/, "") || "/";
  // Chosen by the user: whatever the path leads to now is the folder meant, moved or not.
  await watchFolder(folder, { create: true });
  await mkdir(folder, { recursive: true });
  const probe = `${folder === "/" ? "" : folder}/.zelvanor-probe-${generateId()}`;
  await writeTextFile(probe, "");
  await remove(probe);
}
