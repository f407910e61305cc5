import { Check, Cloud, FolderOpen, HardDrive } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Input } from "../../kit/input";
import { Hint, SettingCard } from "./setting-card";
import { systemTextKeys } from "../../shell/platform";

export function DataDirectoryCard({
  dataDir,
  setDataDir,
  defaultICloudPath,
  showMacOS,
  saved,
  onSave,
  onChooseFolder,
}: {
  dataDir: string;
  setDataDir: (value: string) => void;
  defaultICloudPath: string;
  showMacOS: boolean;
  saved: boolean;
  onSave: () => void;
  onChooseFolder: () => void;
}) {
  const { t } = useI18n(["settings", "common"]);
  return (
    <SettingCard icon={HardDrive} title={t("dataDirectory")}>
      <label className="flex flex-col gap-1">
        <span className="text-xs font-medium">{t("currentPath")}</span>
        <div className="flex gap-2">
          <Input
            className="font-mono"
            value={dataDir}
            placeholder={t("defaultAppData")}
            onChange={(e) => setDataDir(e.target.value)}
          />
          <Button
            variant="ghost"
            size="icon"
            aria-label={t("chooseDataDirectory")}
            onClick={onChooseFolder}
          >
            <FolderOpen />
          </Button>
        </div>
      </label>
      <div className="flex flex-wrap items-center gap-2">
        {showMacOS ? (
          <Button
            variant="ghost"
            className="text-cyan"
            onClick={() => setDataDir(defaultICloudPath)}
          >
            <Cloud />
            {t("useICloud")}
          </Button>
        ) : null}
        <Button variant="ghost" className="text-muted-foreground" onClick={() => setDataDir("")}>
          <HardDrive />
          {t("useDefault")}
        </Button>
        <Button variant="cyan" className="ml-auto" onClick={onSave}>
          {saved ? <Check /> : null}
          {saved ? t("common:saved") : t("common:save")}
        </Button>
      </div>
      <Hint>{t(systemTextKeys("dataDirectoryHint"))}</Hint>
    </SettingCard>
  );
}
