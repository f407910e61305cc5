import { mkdir, writeTextFile } from "../bridge/fs";
import { appDataDir } from "../bridge/path";
import { APP_DATA } from "./app-data";

// Where the daily export goes. Folders inside the app-data folder are addressed relative to
// it, since the file service's scope admits them that way; any other folder (one the user
// picked in a folder dialog) by its absolute path.

export const DAILY_EXPORT_FOLDER = "zelvanor/daily-export";

export function stripTrailingSlashes(path: string): string {
  return path.replace(/\/+$/, "");
}

export async function appDataFolderPath(): Promise<string> {
  return stripTrailingSlashes(await appDataDir());
}

/** A blank or absent setting means the default folder inside app data. */
export async function resolveAutoExportFolder(setting?: string | null): Promise<string> {
  const trimmed = (setting ?? "").trim();
  if (trimmed !== "") return stripTrailingSlashes(trimmed);
  return `${await appDataFolderPath()}/${DAILY_EXPORT_FOLDER}`;
}

/** Creates the folder when missing and replaces any file of that name in it. */
export async function writeExportFile(folder: string, name: string, text: string): Promise<void> {
  const target = stripTrailingSlashes(folder);
  // "/" strips to nothing: never scatter export files over the file system's root.
  if (target === "") {
    throw new Error("Export folder not usable: the file system's root is not an export folder");
  }
  const base = await appDataFolderPath();
  if (target === base || target.startsWith(`${base}/`)) {
    const relative = target.slice(base.length).replace(/^\/+/, "");
    if (relative !== "") await mkdir(relative, { ...APP_DATA, recursive: true });
    await writeTextFile(relative === "" ? name : `${relative}/${name}`, text, APP_DATA);
    return;
  }
  await mkdir(target, { recursive: true });
  await writeTextFile(`${target}/${name}`, text);
}
