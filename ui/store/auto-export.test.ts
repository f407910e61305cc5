import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FAKE_APP_DATA, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import { seedWorkspace } from "../testing/export-workspace";
import type { AppConfig } from "./types";

const runAllAutoKpis = vi.fn();

const load = async () => ({
  auto: await import("./auto-export"),
  folder: await import("./auto-export-folder"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let errors: unknown[][];

const DEFAULT_FOLDER = `${FAKE_APP_DATA}/zelvanor/daily-export`;
const JSON_NAME = "zelvanor-export-2025-03-05.json";
const CSV_NAME = "zelvanor-entries-2025-03-05.csv";

function settings(): AppConfig {
  return host.readJson("zelvanor/config.json") as AppConfig;
}

function configure(patch: AppConfig): void {
  host.writeJson("zelvanor/config.json", { ...settings(), ...patch });
}

const writes = () => host.callsOf("plugin:fs|write_text_file").map((args) => String(args.path));

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  seedWorkspace(host);
  configure({ lastAutoExportError: "disk full" });
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 5, 18, 0, 0));
  runAllAutoKpis.mockReset().mockResolvedValue([]);
  errors = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("resolveAutoExportFolder", () => {
  it.each([
    [undefined, DEFAULT_FOLDER],
    ["", DEFAULT_FOLDER],
    ["   ", DEFAULT_FOLDER],
    ["/Users/someone/Exports/", "/Users/someone/Exports"],
    ["  /srv/exports//  ", "/srv/exports"],
    ["/", ""],
  ])("resolves %j to %j", async (setting, folder) => {
    expect(await page.folder.resolveAutoExportFolder(setting)).toBe(folder);
  });

  it("drops a trailing slash of the app-data folder", async () => {
    host.on("plugin:path|resolve_directory", () => `${FAKE_APP_DATA}/`);
    expect(await page.folder.appDataFolderPath()).toBe(FAKE_APP_DATA);
    expect(await page.folder.resolveAutoExportFolder()).toBe(DEFAULT_FOLDER);
  });
});

describe("writeExportFile", () => {
  it.each([
    ["a folder inside app data", `${FAKE_APP_DATA}/exports/daily/`, "exports/daily", "AppData"],
    ["the app-data folder itself", FAKE_APP_DATA, null, "AppData"],
    ["a folder the user picked", "/media/usb/exports", "/media/usb/exports", undefined],
  ])("writes into %s", async (_, folder, created, baseDir) => {
    host.scope.push("/media/usb");
    await page.folder.writeExportFile(folder, "x.csv", "a,b");

    const target = folder.replace(/\/+$/, "");
    expect(host.readFile(`${target}/x.csv`)).toBe("a,b");
    const mkdirs = host.callsOf("plugin:fs|mkdir");
    expect(mkdirs).toEqual(created === null ? [] : [{ path: created, baseDir, recursive: true }]);
    expect(host.callsOf("plugin:fs|write_text_file")[0].baseDir).toBe(baseDir);
  });

  it("replaces an earlier file of the same name", async () => {
    await page.folder.writeExportFile(DEFAULT_FOLDER, "x.csv", "old");
    await page.folder.writeExportFile(DEFAULT_FOLDER, "x.csv", "new");
    expect(host.list(DEFAULT_FOLDER)).toEqual(["x.csv"]);
    expect(host.readFile(`${DEFAULT_FOLDER}/x.csv`)).toBe("new");
  });

  it("addresses a sibling that merely shares the app-data prefix by its absolute path", async () => {
    await expect(
      page.folder.writeExportFile(`${FAKE_APP_DATA}-other/exports`, "x.csv", "a"),
    ).rejects.toMatch(/path is not allowed$/);
    expect(host.callsOf("plugin:fs|mkdir")[0]).toEqual({
      path: `${FAKE_APP_DATA}-other/exports`,
      recursive: true,
    });
  });

  it.each(["/", "///", ""])("refuses %j, the file system's root", async (folder) => {
    await expect(page.folder.writeExportFile(folder, "x.csv", "a")).rejects.toThrow(
      "Export folder not usable: the file system's root is not an export folder",
    );
    expect(host.calls.filter((c) => c.cmd.startsWith("plugin:fs|"))).toEqual([]);
  });
});

describe("runAutoExport", () => {
  it.each([
    ["json", [JSON_NAME]],
    ["csv", [CSV_NAME]],
    ["both", [JSON_NAME, CSV_NAME]],
    [undefined, [JSON_NAME, CSV_NAME]],
    // Anything else exports both: writing nothing must not pass for success.
    ["xml", [JSON_NAME, CSV_NAME]],
  ])("with format %j writes %j and records the success", async (format, names) => {
    configure({ autoExportFormat: format as AppConfig["autoExportFormat"] });
    const result = await page.auto.runAutoExport({});

    expect(result).toEqual({
      directory: DEFAULT_FOLDER,
      files: names.map((name) => `${DEFAULT_FOLDER}/${name}`),
    });
    expect(host.list(DEFAULT_FOLDER)).toEqual([...names].sort());
    if (names.includes(JSON_NAME)) {
      expect(JSON.parse(host.readFile(`${DEFAULT_FOLDER}/${JSON_NAME}`) ?? "")).toMatchObject({
        version: 1,
        projects: [{ id: "p1" }],
      });
    }
    if (names.includes(CSV_NAME)) {
      expect(host.readFile(`${DEFAULT_FOLDER}/${CSV_NAME}`)).toMatch(/^\uFEFFkpiId,kpiName,/);
    }
    const stored = settings();
    expect(stored.lastAutoExportAt).toBe(new Date(2025, 2, 5, 18, 0, 0).toISOString());
    expect(stored.lastAutoExportDate).toBe("2025-03-05");
    expect(stored).not.toHaveProperty("lastAutoExportError");
  });

  it("writes into the configured folder", async () => {
    host.scope.push("/media/usb");
    configure({ autoExportDirectory: " /media/usb/kpi/ ", autoExportFormat: "json" });
    expect(await page.auto.runAutoExport({})).toEqual({
      directory: "/media/usb/kpi",
      files: [`/media/usb/kpi/${JSON_NAME}`],
    });
    expect(host.has(`/media/usb/kpi/${JSON_NAME}`)).toBe(true);
  });

  it("refreshes the automatic KPIs before writing, only when asked", async () => {
    runAllAutoKpis.mockImplementation(async () => {
      expect(writes()).toEqual([]);
      return [];
    });
    await page.auto.runAutoExport({});
    expect(runAllAutoKpis).not.toHaveBeenCalled();
    host.calls.length = 0;
    await page.auto.runAutoExport({ refresh: runAllAutoKpis });
    expect(runAllAutoKpis).toHaveBeenCalledTimes(1);
  });

  it("exports all the same when the refresh fails, and says so on the console", async () => {
    const failure = new Error("runner broke");
    runAllAutoKpis.mockRejectedValue(failure);
    const result = await page.auto.runAutoExport({ refresh: runAllAutoKpis });
    expect(result.files).toEqual([`${DEFAULT_FOLDER}/${CSV_NAME}`]);
    expect(errors).toEqual([["[auto-export] pre-export refresh failed", failure]]);
    expect(settings()).not.toHaveProperty("lastAutoExportError");
  });

  it("stores a failure, keeps the files written before it, and a later success clears it", async () => {
    configure({ autoExportFormat: "both" });
    host.fail("write_text_file", /zelvanor-entries-/, { times: 1, error: "No space left" });

    await expect(page.auto.runAutoExport({})).rejects.toBe("No space left");
    expect(settings().lastAutoExportError).toBe("No space left");
    expect(settings()).not.toHaveProperty("lastAutoExportDate");
    expect(host.list(DEFAULT_FOLDER)).toEqual([JSON_NAME]);

    await page.auto.runAutoExport({});
    expect(settings()).not.toHaveProperty("lastAutoExportError");
    expect(settings().lastAutoExportDate).toBe("2025-03-05");
  });

  it("fails, writing no export, when the data folder cannot be read", async () => {
    host.fail("read_dir", /entries$/, { error: "read_dir failed: entries: Input/output error" });

    await expect(page.auto.runAutoExport({})).rejects.toMatch(/Input\/output/);
    expect(settings().lastAutoExportError).toMatch(/Input\/output/);
    expect(settings()).not.toHaveProperty("lastAutoExportAt");
    expect(writes().filter((path) => path.includes("zelvanor-e"))).toEqual([]);
  });

  it("fails clearly for the root folder and writes nothing there", async () => {
    configure({ autoExportDirectory: "/" });
    await expect(page.auto.runAutoExport({})).rejects.toThrow(
      "the file system's root is not an export folder",
    );
    expect(settings().lastAutoExportError).toBe(
      "Export folder not usable: the file system's root is not an export folder",
    );
    expect(writes().filter((path) => path.includes("zelvanor-e"))).toEqual([]);
  });

  it("names the files and records the day as one date when the run crosses midnight", async () => {
    configure({ autoExportFormat: "both" });
    vi.setSystemTime(new Date(2025, 2, 5, 23, 59, 59));
    const gate = host.hold("write_text_file", /zelvanor-export-/);
    const run = page.auto.runAutoExport({});
    await gate.reached;
    vi.setSystemTime(new Date(2025, 2, 6, 0, 0, 5));
    gate.release();

    expect((await run).files.map((path) => path.slice(DEFAULT_FOLDER.length + 1))).toEqual([
      JSON_NAME,
      CSV_NAME,
    ]);
    expect(settings().lastAutoExportDate).toBe("2025-03-05");
  });

  it("lets a second call share the running export, then starts afresh", async () => {
    const gate = host.hold("write_text_file", /zelvanor-entries-/);
    const first = page.auto.runAutoExport({ refresh: runAllAutoKpis });
    await gate.reached;
    const second = page.auto.runAutoExport({});
    gate.release();

    const [a, b] = await Promise.all([first, second]);
    expect(b).toBe(a);
    expect(runAllAutoKpis).toHaveBeenCalledTimes(1);
    expect(writes().filter((path) => path.includes(CSV_NAME))).toHaveLength(1);

    host.fail("write_text_file", /zelvanor-entries-/, { times: 1 });
    await expect(page.auto.runAutoExport({ refresh: runAllAutoKpis })).rejects.toMatch(
      /Input\/output/,
    );
    // A failed run is forgotten too.
    await page.auto.runAutoExport({ refresh: runAllAutoKpis });
    expect(runAllAutoKpis).toHaveBeenCalledTimes(3);
  });
});
