import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { initI18n } from "../i18n/i18n";
import { setThemePreference } from "../kit/lib/theme";
import { loadConfig } from "../store/config-store";
import { removeStaleTempFiles } from "../store/stale-temps";
import type { AppConfig } from "../store/types";
import { initCrashReporting } from "../shell/crash-reporting";
import { translateStoreTexts } from "../shell/store-texts";
import { AppShell } from "./app-shell";

/** Housekeeping that must not compete with the first paint. */
export const STALE_TEMP_CLEANUP_DELAY_MS = 3000;

/**
 * Starts the page: settings, theme, crash reporting and language, then the frame. The entry
 * hands in the settings read it started before this module had loaded.
 */
export async function bootstrap(settings: Promise<AppConfig> = loadConfig()): Promise<void> {
  try {
    const config = await settings;
    setThemePreference(config.theme ?? "system");
    // The kit loads in the background; the first paint does not wait for it.
    void initCrashReporting(config.crashReportingConsent);
    await initI18n(config.language);
  } catch {
    // Unreadable settings still give a usable page, in the system's theme and language.
    setThemePreference("system");
    await initI18n();
  }
  translateStoreTexts();
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <BrowserRouter>
        <AppShell />
      </BrowserRouter>
    </StrictMode>,
  );
  setTimeout(() => void removeStaleTempFiles(), STALE_TEMP_CLEANUP_DELAY_MS);
}
