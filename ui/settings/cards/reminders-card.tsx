import { Bell } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { useReminderSettings } from "../../store/data-hooks";
import { saveReminderSettings } from "../../store/mutations";
import { SerialQueue } from "../../store/serial-queue";
import { DEFAULT_REMINDER_SETTINGS } from "../../store/workspace-files";
import type { ReminderSettings } from "../../store/types";
import { SettingCard, SwitchRow, TimeField } from "./setting-card";

async function notificationsAllowed(): Promise<boolean> {
  const { isPermissionGranted, requestPermission } = await import("../../bridge/notification");
  if (await isPermissionGranted()) return true;
  return (await requestPermission()) === "granted";
}

export function RemindersCard({ showStatus }: { showStatus: (message: string) => void }) {
  const { t } = useI18n("settings");
  const { data } = useReminderSettings();
  const [shown, setShown] = useState<ReminderSettings>({ ...DEFAULT_REMINDER_SETTINGS });
  // What the next change builds on, also before React has drawn the last one.
  const latest = useRef(shown);
  // One write at a time, in the order of the changes: the last change is what stays stored.
  const queue = useRef(new SerialQueue());
  // While a write is queued the file lags behind the card: a reload then would put an older
  // value back and the next change would write it again.
  const pending = useRef(0);

  useEffect(() => {
    if (!data || pending.current > 0) return;
    const stored = { enabled: data.enabled, time: data.time, onlyIfMissing: data.onlyIfMissing };
    latest.current = stored;
    setShown(stored);
  }, [data]);

  const change = (patch: Partial<ReminderSettings>) => {
    const next = { ...latest.current, ...patch };
    latest.current = next;
    setShown(next);
    pending.current += 1;
    return queue.current.run(async () => {
      try {
        if (next.enabled) {
          try {
            if (!(await notificationsAllowed())) showStatus(t("notificationsDenied"));
          } catch {
            // Asking is best effort; the choice is stored either way.
          }
        }
        await saveReminderSettings(next);
      } finally {
        pending.current -= 1;
      }
    });
  };

  const test = async () => {
    try {
      if (!(await notificationsAllowed())) {
        showStatus(t("notificationsDenied"));
        return;
      }
      const { sendNotification } = await import("../../bridge/notification");
      await sendNotification({ title: "Zelvanor", body: t("notificationTestBody") });
    } catch (error) {
      console.error("Notification error:", error);
    }
  };

  return (
    <SettingCard icon={Bell} iconClassName="text-amber" title={t("notifications")}>
      <SwitchRow
        label={t("dailyReminder")}
        hint={t("dailyReminderHint")}
        accent="amber"
        checked={shown.enabled}
        onChange={(enabled) => void change({ enabled })}
      />
      {shown.enabled ? (
        <>
          <div className="grid grid-cols-2 items-end gap-3">
            <TimeField
              label={t("reminderTime")}
              value={shown.time}
              onChange={(time) => void change({ time })}
            />
            <label className="flex items-center gap-2 text-sm">
              <input
                type="checkbox"
                className="size-4 accent-amber"
                checked={shown.onlyIfMissing}
                onChange={(e) => void change({ onlyIfMissing: e.target.checked })}
              />
              {t("onlyIfMissing")}
            </label>
          </div>
          <div>
            <Button variant="ghost" onClick={() => void test()}>
              <Bell className="text-amber" />
              {t("testNotification")}
            </Button>
          </div>
        </>
      ) : null}
    </SettingCard>
  );
}
