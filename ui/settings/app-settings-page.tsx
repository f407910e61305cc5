import { useEffect, useRef, useState } from "react";
import { useI18n } from "../i18n/use-i18n";
import { setLanguage } from "../i18n/i18n";
import { detectInitialLanguage } from "../i18n/language";
import { isDesktop, isMacOS, supportsAutomation } from "../shell/platform";
import { toast } from "../shell/toast";
import {
  getAppVersion,
  getICloudDataDirectory,
  loadConfig,
  updateConfig,
} from "../store/config-store";
import { probeDataFolder } from "../store/data-folder-probe";
import { notifyDataChanged } from "../store/data-events";
import { resetDataRoot } from "../store/data-root";
import type { LanguageSetting } from "../store/types";
import { AppSettingsView } from "./app-settings-view";

const SAVED_MARKER_MS = 2000;

/** The route "/app-settings": loads the page's environment and hands it to the view. */
export function AppSettingsPage() {
  const { t, i18n } = useI18n("settings");
  const [dataDir, setDataDir] = useState("");
  const [defaultICloudPath, setDefaultICloudPath] = useState("");
  const [autostart, setAutostart] = useState(false);
  const [showDesktop, setShowDesktop] = useState(false);
  const [showMacOS, setShowMacOS] = useState(false);
  const [showAutomation, setShowAutomation] = useState(false);
  const [changelog, setChangelog] = useState("");
  const [saved, setSaved] = useState(false);
  const [language, setLanguageSetting] = useState<LanguageSetting>("auto");
  const savedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    let live = true;
    const load = async () => {
      const config = await loadConfig();
      if (!live) return;
      setDataDir(config.dataDirectory ?? "");
      setLanguageSetting(config.language ?? "auto");
      const icloud = await getICloudDataDirectory();
      if (!live) return;
      setDefaultICloudPath(icloud);
      const desktop = await isDesktop();
      const mac = await isMacOS();
      const automation = await supportsAutomation();
      if (!live) return;
      setShowDesktop(desktop);
      setShowMacOS(mac);
      setShowAutomation(automation);
      if (automation) {
        try {
          const { isEnabled } = await import("../bridge/autostart");
          const enabled = await isEnabled();
          if (live) setAutostart(enabled);
        } catch {
          // The switch keeps what it showed.
        }
      }
      try {
        const { readTextFile } = await import("../bridge/fs");
        const text = await readTextFile("CHANGELOG.md", { baseDir: "Resource" });
        if (live) setChangelog(text);
      } catch {
        if (live) setChangelog(t("noChangelog"));
      }
    };
    void load();
    return () => {
      live = false;
    };
    // Loads again after a change of language, as the release-notes fallback is a text.
  }, [i18n.language, t]);

  useEffect(
    () => () => {
      if (savedTimer.current) clearTimeout(savedTimer.current);
    },
    [],
  );

  const handleChangeLanguage = async (value: LanguageSetting) => {
    setLanguageSetting(value);
    await updateConfig({ language: value });
    await setLanguage(await detectInitialLanguage(value === "auto" ? undefined : value));
  };

  const handleSaveDataDir = async () => {
    // A folder is only stored once it has proved writable: an unusable one would make the
    // workspace look empty or lose writes.
    if (dataDir !== "") {
      try {
        await probeDataFolder(dataDir);
      } catch (error) {
        toast.error(t("dataDirectoryUnusable"), {
          description: error instanceof Error ? error.message : String(error),
        });
        return;
      }
    }
    await updateConfig({ dataDirectory: dataDir === "" ? undefined : dataDir });
    resetDataRoot();
    setSaved(true);
    notifyDataChanged();
    if (savedTimer.current) clearTimeout(savedTimer.current);
    savedTimer.current = setTimeout(() => setSaved(false), SAVED_MARKER_MS);
  };

  const handleChooseFolder = async () => {
    try {
      const { open } = await import("../bridge/dialog");
      const path = await open({
        directory: true,
        recursive: true,
        title: t("chooseDataDirectory"),
      });
      if (typeof path === "string") setDataDir(path);
    } catch (error) {
      console.error("Folder dialog error:", error);
    }
  };

  const handleToggleAutostart = async () => {
    try {
      const { disable, enable } = await import("../bridge/autostart");
      if (autostart) {
        await disable();
        setAutostart(false);
      } else {
        await enable();
        setAutostart(true);
      }
    } catch (error) {
      console.error("Autostart error:", error);
    }
  };

  return (
    <AppSettingsView
      dataDir={dataDir}
      setDataDir={setDataDir}
      defaultICloudPath={defaultICloudPath}
      autostart={autostart}
      showDesktop={showDesktop}
      showMacOS={showMacOS}
      showAutomation={showAutomation}
      changelog={changelog}
      saved={saved}
      version={getAppVersion()}
      language={language}
      handleChangeLanguage={(value) => void handleChangeLanguage(value)}
      handleSaveDataDir={() => void handleSaveDataDir()}
      handleChooseFolder={() => void handleChooseFolder()}
      handleToggleAutostart={() => void handleToggleAutostart()}
    />
  );
}
