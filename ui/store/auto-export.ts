import { resolveAutoExportFolder, writeExportFile } from "./auto-export-folder";
import { loadConfig, updateConfig } from "./config-store";
import {
  buildCsvExport,
  buildJsonExport,
  csvExportFileName,
  exportDateStamp,
  jsonExportFileName,
} from "./export";
import type { AppConfig } from "./types";

// The daily export into a folder, started by the scheduler or the settings page's button.
// Its outcome is kept in the settings file for the settings page to show.

export interface AutoExportResult {
  /** Full paths in the order written, JSON before CSV. */
  files: string[];
  directory: string;
}

export interface AutoExportOptions {
  /**
   * Runs first, so the export holds today's fetched values: the callers pass the run of every
   * automatic KPI (the store knows nothing of the runner).
   */
  refresh?: () => Promise<unknown>;
}

let running: Promise<AutoExportResult> | null = null;

/** One run at a time: a call while a run is in progress gets that run's result. */
export function runAutoExport(options: AutoExportOptions): Promise<AutoExportResult> {
  if (!running) {
    const run = executeAutoExport(options);
    const forget = () => {
      if (running === run) running = null;
    };
    run.then(forget, forget);
    running = run;
  }
  return running;
}

function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "object" && error !== null && "message" in error) {
    return String((error as { message: unknown }).message);
  }
  return String(error);
}

/** Unknown values export both files: writing nothing would pass for a successful export. */
function formatOf(config: AppConfig): { json: boolean; csv: boolean } {
  const format = config.autoExportFormat;
  return { json: format !== "csv", csv: format !== "json" };
}

/** Only `runAutoExport` calls this; anything else would break the one-run-at-a-time rule. */
export async function executeAutoExport(options: AutoExportOptions): Promise<AutoExportResult> {
  const config = await loadConfig();
  const format = formatOf(config);
  const folder = await resolveAutoExportFolder(config.autoExportDirectory);

  if (options.refresh) {
    try {
      await options.refresh();
    } catch (error) {
      console.error("[auto-export] pre-export refresh failed", error);
    }
  }

  // One reading of the date for names and record alike: a run that crosses midnight must
  // not mark the next day as done.
  const key = exportDateStamp();
  const files: string[] = [];
  try {
    if (format.json) {
      const name = jsonExportFileName(key);
      await writeExportFile(folder, name, await buildJsonExport());
      files.push(`${folder}/${name}`);
    }
    if (format.csv) {
      const name = csvExportFileName(key);
      await writeExportFile(folder, name, await buildCsvExport());
      files.push(`${folder}/${name}`);
    }
    await updateConfig({
      lastAutoExportAt: new Date().toISOString(),
      lastAutoExportDate: key,
      lastAutoExportError: undefined,
    });
  } catch (error) {
    await updateConfig({ lastAutoExportError: failureText(error) }).catch(() => undefined);
    throw error;
  }
  return { files, directory: folder };
}
