import type { Update } from "../../bridge/updater";
import { isDesktop } from "../../shell/platform";

export type UpdateCheckResult =
  /** `unasked`: this build has no update endpoint, so the answer says nothing about versions. */
  | { available: false; currentVersion: ""; unasked?: true }
  | {
      available: true;
      version: string;
      currentVersion: string;
      notes: string | null;
      handle: Update;
    };

export const NOT_AVAILABLE: UpdateCheckResult = { available: false, currentVersion: "" };

/** One check with the host's update service; silent unless `rethrow` is set. */
export async function checkForUpdate(options?: { rethrow?: boolean }): Promise<UpdateCheckResult> {
  if (!(await isDesktop())) return { ...NOT_AVAILABLE };
  try {
    const { check, configured } = await import("../../bridge/updater");
    if (!(await configured())) return { available: false, currentVersion: "", unasked: true };
    const update = await check();
    if (!update) return { ...NOT_AVAILABLE };
    return {
      available: true,
      version: update.version,
      currentVersion: update.currentVersion,
      notes: update.body ?? null,
      handle: update,
    };
  } catch (error) {
    console.warn("[Updater] check failed:", error);
    if (options?.rethrow) throw error;
    return { ...NOT_AVAILABLE };
  }
}
