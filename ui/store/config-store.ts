import { homeDir, join } from "../bridge/path";
import { APP_DATA, ensureStoreFolder } from "./app-data";
import { isPlainObject, readJsonFile, updateJsonFile } from "./json-file";
import { SerialQueue } from "./serial-queue";
import type { AppConfig } from "./types";
import { APP_VERSION } from "./version";

// The settings file: read once per page life, then held in memory. Every change goes
// through one chain that merges a patch into what the file holds at that moment (another
// page life or a hand edit may have changed it) and rewrites the whole file.

export const CONFIG_PATH = "zelvanor/config.json";
const ICLOUD_DATA_FOLDER = "Library/Mobile Documents/iCloud~com~zelvanor~app/Documents/zelvanor";
const FILE_OPTIONS = { fs: APP_DATA, shape: isPlainObject, quiet: true };

let cache: AppConfig = {};
let reading: Promise<boolean> | null = null;
let loading: Promise<void> | null = null;
const chain = new SerialQueue();

/**
 * Merges `patch` into what the file holds now (the settings in memory when it is missing or
 * unusable) and writes that; the merged settings become the ones in memory. A key of the
 * wrong type stays in the file as it was (another version may have written it) unless the
 * patch sets it; in memory it is absent.
 */
async function writeConfigFile(patch: Partial<AppConfig>): Promise<void> {
  await ensureStoreFolder();
  let merged = cache;
  await updateJsonFile<Record<string, unknown>>(
    CONFIG_PATH,
    cache as Record<string, unknown>,
    (stored) => {
      const written = withoutAbsent({
        ...stored,
        version: APP_VERSION,
        firstLaunchAt: withoutWrongTypes(stored).firstLaunchAt ?? cache.firstLaunchAt,
        ...patch,
      });
      merged = withoutWrongTypes(written);
      return written;
    },
    FILE_OPTIONS,
  );
  cache = merged;
}

const isText = (value: unknown) => typeof value === "string";
const isFlag = (value: unknown) => typeof value === "boolean";
const isTextList = (value: unknown) => Array.isArray(value) && value.every(isText);

const KEY_TYPES: Record<keyof AppConfig, (value: unknown) => boolean> = {
  version: isText,
  firstLaunchAt: isText,
  dataDirectory: isText,
  language: isText,
  theme: isText,
  crashReportingConsent: isFlag,
  onboardingCompleted: isFlag,
  tourCompleted: isFlag,
  dismissedHints: isTextList,
  collapsedDashboardGroups: isTextList,
  autoExportEnabled: isFlag,
  autoExportTime: isText,
  autoExportFormat: isText,
  autoExportDirectory: isText,
  lastAutoExportAt: isText,
  lastAutoExportDate: isText,
  lastAutoExportError: isText,
};

/** A known key holding a value of the wrong type reads as absent, which is its default. */
function withoutWrongTypes(stored: Record<string, unknown>): AppConfig {
  const kept = Object.entries(stored).filter(([key, value]) => {
    const fits = Object.hasOwn(KEY_TYPES, key) ? KEY_TYPES[key as keyof AppConfig] : null;
    return !fits || fits(value);
  });
  return Object.fromEntries(kept) as AppConfig;
}

/** Reads the file into memory; true on a first start, whose stamp is not in the file yet. */
async function read(): Promise<boolean> {
  const stored = await readJsonFile<Record<string, unknown>>(CONFIG_PATH, {}, FILE_OPTIONS);
  cache = { ...withoutWrongTypes(stored), version: APP_VERSION };
  if (cache.firstLaunchAt) return false;
  cache = { ...cache, firstLaunchAt: new Date().toISOString() };
  return true;
}

async function load(): Promise<void> {
  reading ??= read();
  if (!(await reading)) return;
  // Written here rather than through the chain: the chain's steps wait for this load.
  // Every later write carries the stamp from memory, so a failure here costs nothing.
  await writeConfigFile({}).catch(() => undefined);
}

/** Shared by every caller, including the write steps, so the file is read only once. */
function ensureLoaded(): Promise<void> {
  loading ??= load();
  return loading;
}

export async function loadConfig(): Promise<AppConfig> {
  await ensureLoaded();
  return cache;
}

/**
 * The settings for the first paint, as soon as they are read: on a first start this does not
 * wait until the new file has been written, as `loadConfig` and every write do.
 */
export async function loadConfigForStart(): Promise<AppConfig> {
  // Its failure reaches the callers of `loadConfig`; this caller only needs the read.
  ensureLoaded().catch(() => undefined);
  await reading;
  return cache;
}

function withoutAbsent<T extends object>(config: T): T {
  const entries = Object.entries(config).filter(([, value]) => value !== undefined);
  return Object.fromEntries(entries) as T;
}

/** One step of the chain; other modules call `updateConfig`. */
export async function writeConfig(patch: Partial<AppConfig>): Promise<void> {
  await ensureLoaded();
  await writeConfigFile(patch);
}

/** Settles once this patch is in the file; rejects with the file service's error text. */
export function updateConfig(patch: Partial<AppConfig>): Promise<void> {
  return chain.run(() => writeConfig(patch));
}

/** Known once the file is read: on a first start it does not wait for the stamp's write. */
export async function getDataDirectory(): Promise<string | null> {
  return (await loadConfigForStart()).dataDirectory ?? null;
}

/** The suggested iCloud Drive data folder; neither created nor tested here. */
export async function getICloudDataDirectory(): Promise<string> {
  return join(await homeDir(), ICLOUD_DATA_FOLDER);
}

export function getAppVersion(): string {
  return APP_VERSION;
}
