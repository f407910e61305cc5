import { Download, FolderOpen, HardDrive } from "lucide-react";
import { useEffect, useState } from "react";
import { formatRelativeTime } from "../../automation/connections/relative-time";
import { runAllAutoKpis } from "../../automation/runner";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import { toast } from "../../shell/toast";
import { resolveAutoExportFolder } from "../../store/auto-export-folder";
import { runAutoExport } from "../../store/auto-export";
import { loadConfig, updateConfig } from "../../store/config-store";
import { DATA_CHANGED_EVENT } from "../../store/data-events";
import type { AppConfig, AutoExportFormat } from "../../store/types";
import { OptionSelect } from "./option-select";
import { Hint, SettingCard, SwitchRow, TimeField } from "./setting-card";

export interface AutoExportPatch {
  enabled?: boolean;
  time?: string;
  format?: AutoExportFormat;
  directory?: string;
  directoryTouched?: boolean;
}

/** The settings patch of one change of the card: only the keys the change touched. */
export function autoExportConfigPatch(patch: AutoExportPatch): Partial<AppConfig> {
  const out: Partial<AppConfig> = {};
  if (patch.enabled !== undefined) out.autoExportEnabled = patch.enabled;
  if (patch.time !== undefined) out.autoExportTime = patch.time;
  if (patch.format !== undefined) out.autoExportFormat = patch.format;
  if (patch.directoryTouched) out.autoExportDirectory = patch.directory || undefined;
  return out;
}

interface Shown {
  enabled: boolean;
  time: string;
  format: AutoExportFormat;
  directory: string;
  lastRun: string | null;
  lastError: string | null;
}

function shownFrom(config: AppConfig): Shown {
  return {
    enabled: config.autoExportEnabled === true,
    time: config.autoExportTime ?? "18:00",
    format: config.autoExportFormat ?? "both",
    directory: config.autoExportDirectory ?? "",
    lastRun: config.lastAutoExportAt ?? null,
    lastError: config.lastAutoExportError ?? null,
  };
}

export function AutoExportCard() {
  const { t } = useI18n("settings");
  const [shown, setShown] = useState<Shown>(() => shownFrom({} as AppConfig));
  const [defaultFolder, setDefaultFolder] = useState("");
  const [running, setRunning] = useState(false);

  const readLastRun = async () => {
    const config = await loadConfig();
    setShown((s) => ({
      ...s,
      lastRun: config.lastAutoExportAt ?? null,
      lastError: config.lastAutoExportError ?? null,
    }));
  };

  useEffect(() => {
    let live = true;
    void loadConfig().then((config) => live && setShown(shownFrom(config)));
    void resolveAutoExportFolder().then((folder) => live && setDefaultFolder(folder));
    const reread = () => void readLastRun();
    window.addEventListener(DATA_CHANGED_EVENT, reread);
    return () => {
      live = false;
      window.removeEventListener(DATA_CHANGED_EVENT, reread);
    };
  }, []);

  const save = (patch: AutoExportPatch) => {
    setShown((s) => ({
      ...s,
      ...(patch.enabled !== undefined && { enabled: patch.enabled }),
      ...(patch.time !== undefined && { time: patch.time }),
      ...(patch.format !== undefined && { format: patch.format }),
      ...(patch.directoryTouched && { directory: patch.directory ?? "" }),
    }));
    return updateConfig(autoExportConfigPatch(patch));
  };

  // Only the dialog's failure is caught here: a failed settings write goes on to the global
  // handler, as every other write of the card does.
  const choose = async () => {
    let path: unknown;
    try {
      const { open } = await import("../../bridge/dialog");
      path = await open({ directory: true, recursive: true, title: t("autoExportChoose") });
    } catch (error) {
      console.error("Auto-export folder dialog error:", error);
      return;
    }
    if (typeof path === "string") await save({ directory: path, directoryTouched: true });
  };

  const exportNow = async () => {
    setRunning(true);
    try {
      const result = await runAutoExport({ refresh: runAllAutoKpis });
      toast.success(t("autoExportNowDone"), { description: result.files.join("\n") });
    } catch (error) {
      toast.error(t("autoExportNowFailed"), {
        description: error instanceof Error ? error.message : String(error),
      });
    } finally {
      await readLastRun().catch(() => undefined);
      setRunning(false);
    }
  };

  return (
    <SettingCard icon={HardDrive} title={t("autoExportTitle")}>
      <SwitchRow
        label={t("autoExportToggle")}
        hint={t("autoExportHint")}
        checked={shown.enabled}
        onChange={(enabled) => void save({ enabled })}
      />
      {shown.enabled ? (
        <>
          <div className="grid grid-cols-2 gap-3">
            <TimeField
              label={t("autoExportTime")}
              value={shown.time}
              onChange={(time) => void save({ time })}
            />
            <div className="flex flex-col gap-1">
              <span className="text-xs font-medium">{t("autoExportFormat")}</span>
              <OptionSelect<AutoExportFormat>
                label={t("autoExportFormat")}
                value={shown.format}
                options={[
                  { value: "both", label: t("autoExportFormatBoth") },
                  { value: "json", label: t("autoExportFormatJSON") },
                  { value: "csv", label: t("autoExportFormatCSV") },
                ]}
                onChange={(format) => void save({ format })}
              />
            </div>
          </div>
          <div className="flex flex-col gap-1">
            <span className="text-xs font-medium">{t("autoExportLocation")}</span>
            <div className="flex gap-2">
              <Input
                readOnly
                aria-label={t("autoExportLocation")}
                className="font-mono"
                value={shown.directory || defaultFolder}
              />
              <Button variant="ghost" onClick={() => void choose()}>
                <FolderOpen />
                {t("autoExportChoose")}
              </Button>
              {shown.directory ? (
                <Button
                  variant="ghost"
                  className="text-muted-foreground"
                  onClick={() => void save({ directoryTouched: true })}
                >
                  {t("autoExportReset")}
                </Button>
              ) : null}
            </div>
            <Hint>{t("autoExportLocationHint")}</Hint>
          </div>
          <div className="flex items-center justify-between gap-3">
            <span
              data-testid="auto-export-status"
              className={cn(
                "truncate text-xs",
                shown.lastError ? "text-amber" : "text-muted-foreground",
              )}
              title={shown.lastError ?? undefined}
            >
              {shown.lastError
                ? t("autoExportLastError")
                : shown.lastRun
                  ? t("autoExportLastRun", { relative: formatRelativeTime(shown.lastRun) })
                  : t("autoExportNever")}
            </span>
            <Button
              variant="ghost"
              className="text-cyan"
              disabled={running}
              onClick={() => void exportNow()}
            >
              <Download />
              {running ? t("autoExportRunning") : t("autoExportNow")}
            </Button>
          </div>
        </>
      ) : null}
    </SettingCard>
  );
}
