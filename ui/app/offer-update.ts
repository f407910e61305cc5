import { i18n } from "../i18n/i18n";
import { checkForUpdate } from "../settings/updates/check-for-update";
import { navigateTo } from "../shell/navigation";
import { toast } from "../shell/toast";

/** The frame's quiet update check: a toast when a newer version is offered, else nothing. */
export async function offerUpdate(): Promise<void> {
  // Never rejects without `rethrow`; a failed check logs its own warning.
  const result = await checkForUpdate();
  if (!result.available) return;
  toast.info(i18n.t("settings:update.foundTitle"), {
    description: i18n.t("settings:update.foundBody", { version: result.version }),
    action: {
      label: i18n.t("settings:update.viewAction"),
      onClick: () => navigateTo("/app-settings"),
    },
  });
}
