import { ArrowLeft } from "lucide-react";
import { Link } from "react-router";
import { ConnectionsCard } from "../automation/connections/connections-card";
import { useI18n } from "../i18n/use-i18n";
import type { LanguageSetting } from "../store/types";
import { AboutCard } from "./cards/about-card";
import { AutoExportCard } from "./cards/auto-export-card";
import { CrashReportingCard } from "./cards/crash-reporting-card";
import { DataDirectoryCard } from "./cards/data-directory-card";
import { ExportCard } from "./cards/export-card";
import { FeedbackCard } from "./cards/feedback-card";
import { LanguageCard } from "./cards/language-card";
import { LaunchAtLoginCard } from "./cards/launch-at-login-card";
import { RemindersCard } from "./cards/reminders-card";
import { ProductTourCard, WelcomeTourCard } from "./cards/restart-cards";
import { ThemeCard } from "./cards/theme-card";
import { UpdateCard } from "./updates/update-card";
import { useStatusLine } from "./use-status-line";

export interface AppSettingsViewProps {
  dataDir: string;
  setDataDir: (value: string) => void;
  defaultICloudPath: string;
  autostart: boolean;
  showDesktop: boolean;
  showMacOS: boolean;
  /** Launch at login is offered where the host runs automatic work (macOS and Linux). */
  showAutomation: boolean;
  changelog: string;
  saved: boolean;
  version: string;
  language: LanguageSetting;
  handleChangeLanguage: (value: LanguageSetting) => void;
  handleSaveDataDir: () => void;
  handleChooseFolder: () => void;
  handleToggleAutostart: () => void;
}

export function AppSettingsView(props: AppSettingsViewProps) {
  const { t } = useI18n("settings");
  const [status, showStatus] = useStatusLine();
  return (
    <div data-testid="app-settings-page" className="mx-auto flex max-w-3xl flex-col gap-4 p-6">
      <header className="flex flex-col gap-1">
        <Link
          to="/"
          className="flex w-fit items-center gap-1 text-sm text-muted-foreground hover:text-foreground"
        >
          <ArrowLeft className="size-4" />
          {t("backToDashboard")}
        </Link>
        <h1 className="text-2xl font-semibold">{t("appTitle")}</h1>
        <p className="text-sm text-muted-foreground">{t("appSubtitle")}</p>
      </header>
      <LanguageCard language={props.language} onChange={props.handleChangeLanguage} />
      <ThemeCard />
      <WelcomeTourCard />
      <ConnectionsCard />
      {props.showDesktop ? (
        <DataDirectoryCard
          dataDir={props.dataDir}
          setDataDir={props.setDataDir}
          defaultICloudPath={props.defaultICloudPath}
          showMacOS={props.showMacOS}
          saved={props.saved}
          onSave={props.handleSaveDataDir}
          onChooseFolder={props.handleChooseFolder}
        />
      ) : null}
      {props.showAutomation ? (
        <LaunchAtLoginCard autostart={props.autostart} onToggle={props.handleToggleAutostart} />
      ) : null}
      <RemindersCard showStatus={showStatus} />
      <CrashReportingCard />
      <ProductTourCard />
      <FeedbackCard version={props.version} />
      <ExportCard status={status} showStatus={showStatus} />
      <AutoExportCard />
      {props.showDesktop ? <UpdateCard /> : null}
      <AboutCard version={props.version} changelog={props.changelog} />
    </div>
  );
}
