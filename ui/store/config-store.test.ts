import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FAKE_HOME, settle, type FakeHost } from "../testing/fake-host";
import { runUntilSettled } from "../testing/fake-time";
import { freshPage } from "../testing/fresh-page";

type ConfigStore = typeof import("./config-store");

const PATH = "zelvanor/config.json";
let host: FakeHost;
let store: ConfigStore;

async function newPageLife(keep?: FakeHost): Promise<void> {
  ({ host, page: store } = await freshPage(() => import("./config-store"), keep));
}

function storedConfig(): Record<string, unknown> {
  return host.readJson(PATH) as Record<string, unknown>;
}

function leftovers(): string[] {
  return host.list("zelvanor").filter((name) => name !== "config.json");
}

beforeEach(() => newPageLife());
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("loadConfig", () => {
  it("creates the folder and the file with version and first-launch stamp on a first start", async () => {
    const before = new Date().toISOString();
    const config = await store.loadConfig();

    expect(config.version).toBe("1.0.8");
    expect(config.firstLaunchAt! >= before).toBe(true);
    expect(host.readFile(PATH)).toBe(
      JSON.stringify({ version: "1.0.8", firstLaunchAt: config.firstLaunchAt }, null, 2),
    );
  });

  it("gives the start its settings before a first start's file is written; loads wait for it", async () => {
    const write = host.hold("write_text_file");
    const early = await store.loadConfigForStart();
    expect(early.firstLaunchAt).toBeDefined();
    let loaded = false;
    const late = store.loadConfig().then((config) => ((loaded = true), config));
    await write.reached;
    expect([loaded, host.has(PATH)]).toEqual([false, false]);

    write.release();
    expect(await late).toEqual(early);
    expect(storedConfig()).toEqual(early);
  });

  it("loads an older file with the current version and keeps its stamp without writing", async () => {
    host.writeJson(PATH, {
      version: "0.9.0",
      firstLaunchAt: "2024-01-01T00:00:00.000Z",
      theme: "dark",
    });
    const original = host.readFile(PATH);

    const config = await store.loadConfig();
    expect(config).toEqual({
      version: "1.0.8",
      firstLaunchAt: "2024-01-01T00:00:00.000Z",
      theme: "dark",
    });
    expect(host.readFile(PATH)).toBe(original);

    await store.updateConfig({ language: "de" });
    expect(storedConfig()).toEqual({ ...config, language: "de" });
  });

  it.each([
    ["a torn write", '{"version": "1.0.7", "dataDirec'],
    ["an empty file", ""],
    ["an array", "[1, 2]"],
    ["a number", "42"],
    ["null", "null"],
  ])("reads %s as defaults and moves it aside before replacing it", async (_, text) => {
    host.writeFile(PATH, text);
    vi.spyOn(console, "error").mockImplementation(() => {});
    // The file is judged damaged only once its text stayed the same for a while.
    vi.useFakeTimers();

    const config = await runUntilSettled(store.loadConfig());
    vi.useRealTimers();
    expect(Object.keys(config)).toEqual(["version", "firstLaunchAt"]);

    const aside = leftovers();
    expect(aside).toHaveLength(1);
    expect(aside[0]).toMatch(/^config\.json\.corrupt-\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}-\d{3}Z$/);
    expect(host.readFile(`zelvanor/${aside[0]}`)).toBe(text);
    expect(storedConfig()).toEqual(config);
  });

  it("reads settings of the wrong type as their default, keeping them and unknown keys in the file through writes", async () => {
    const wrongTypes = {
      theme: 5,
      tourCompleted: "yes",
      dismissedHints: ["a", 1],
      collapsedDashboardGroups: "p1",
      autoExportDirectory: ["/exports"],
      autoExportEnabled: "true",
    };
    host.writeJson(PATH, {
      firstLaunchAt: "2024-01-01T00:00:00.000Z",
      ...wrongTypes,
      language: "de",
      futureKey: { x: 1 },
    });
    const read = {
      firstLaunchAt: "2024-01-01T00:00:00.000Z",
      language: "de",
      futureKey: { x: 1 },
      version: "1.0.8",
    };
    expect(await store.loadConfig()).toEqual(read);

    await store.updateConfig({ language: "en" });
    expect(await store.loadConfig()).toEqual({ ...read, language: "en" });
    expect(storedConfig()).toEqual({ ...read, ...wrongTypes, language: "en" });

    // A key the app sets replaces what was there.
    await store.updateConfig({ theme: "dark" });
    expect(storedConfig()).toEqual({ ...read, ...wrongTypes, language: "en", theme: "dark" });
    expect((await store.loadConfig()).theme).toBe("dark");
  });

  it("reads the file once for concurrent callers", async () => {
    host.writeJson(PATH, { firstLaunchAt: "2024-01-01T00:00:00.000Z", dataDirectory: "/d" });
    const [a, b, directory] = await Promise.all([
      store.loadConfig(),
      store.loadConfig(),
      store.getDataDirectory(),
    ]);
    await store.loadConfig();
    expect(a).toBe(b);
    expect(directory).toBe("/d");
    expect(host.callsOf("plugin:fs|read_text_file")).toHaveLength(1);
  });

  it("lets an update issued before the first load has finished complete, with the stamp", async () => {
    const read = host.hold("read_text_file", PATH);
    const loading = store.loadConfig();
    const updating = store.updateConfig({ theme: "dark" });
    await read.reached;
    read.release();

    await Promise.all([loading, updating]);
    expect(storedConfig()).toMatchObject({ version: "1.0.8", theme: "dark" });
    expect(storedConfig().firstLaunchAt).toEqual(expect.any(String));
  });

  it("keeps the stamp in memory when its write fails and writes it with the next update", async () => {
    host.fail("mkdir", "zelvanor", { times: 1 });
    const config = await store.loadConfig();
    expect(config.firstLaunchAt).toEqual(expect.any(String));
    expect(host.has(PATH)).toBe(false);

    await store.updateConfig({ theme: "dark" });
    expect(storedConfig()).toEqual({ ...config, theme: "dark" });
  });
});

describe("updateConfig", () => {
  beforeEach(() => {
    host.writeJson(PATH, { version: "1.0.8", firstLaunchAt: "2024-01-01T00:00:00.000Z" });
  });

  it("writes updates started together in call order, each over the one before", async () => {
    await Promise.all([
      store.updateConfig({ theme: "dark" }),
      store.updateConfig({ language: "en" }),
      store.updateConfig({ theme: "light" }),
    ]);
    expect(Object.entries(storedConfig())).toEqual([
      ["version", "1.0.8"],
      ["firstLaunchAt", "2024-01-01T00:00:00.000Z"],
      ["theme", "light"],
      ["language", "en"],
    ]);
    expect((await store.loadConfig()).theme).toBe("light");
  });

  it("removes a key patched to no value, from the file and from memory", async () => {
    await store.updateConfig({ lastAutoExportError: "disk full", autoExportEnabled: true });
    await store.updateConfig({ lastAutoExportError: undefined });

    expect(storedConfig()).not.toHaveProperty("lastAutoExportError");
    expect(storedConfig().autoExportEnabled).toBe(true);
    expect("lastAutoExportError" in (await store.loadConfig())).toBe(false);
  });

  it.each([["a failed write", "write_text_file", {}]] as const)(
    "rejects after %s, keeps file and memory, and runs the next update",
    async (_, op, options) => {
      await store.updateConfig({ dataDirectory: "/data/workspace" });
      const before = host.readFile(PATH);
      host.fail(op, /config\.json/, { times: 1, ...options });

      const failed = store.updateConfig({ dataDirectory: undefined, theme: "dark" });
      const next = store.updateConfig({ language: "de" });

      await expect(failed).rejects.toMatch(/^replace_text_file_if failed: .*config\.json/);
      await next;
      expect(host.readFile(PATH)).not.toBe(before);
      expect(storedConfig()).toMatchObject({ dataDirectory: "/data/workspace", language: "de" });
      expect(storedConfig()).not.toHaveProperty("theme");
      expect(leftovers()).toEqual([]);
    },
  );

  it("keeps the previous file when a write fails before anything is replaced", async () => {
    await store.updateConfig({ dataDirectory: "/data/workspace" });
    const before = host.readFile(PATH);
    host.fail("write_text_file", /config\.json/);

    await expect(store.updateConfig({ dataDirectory: undefined })).rejects.toMatch(
      /replace_text_file_if failed/,
    );
    expect(host.readFile(PATH)).toBe(before);
    expect(await store.getDataDirectory()).toBe("/data/workspace");
  });
});

describe("small questions", () => {
  it("answers the data directory, or null when none is set", async () => {
    expect(await store.getDataDirectory()).toBeNull();
    await store.updateConfig({ dataDirectory: "/data/workspace" });
    expect(await store.getDataDirectory()).toBe("/data/workspace");
  });

  it("answers the data directory of a first start before the stamp is written", async () => {
    host.writeJson(PATH, { dataDirectory: "/d" });
    const stamp = host.hold("write_text_file", /config\.json/);
    let directory: string | null | undefined;
    void store.getDataDirectory().then((answer) => (directory = answer));
    await stamp.reached;
    await settle();
    expect(directory).toBe("/d");
    stamp.release();
    expect(await store.loadConfig()).toHaveProperty("firstLaunchAt");
  });

  it("suggests the iCloud Drive folder under the home folder", async () => {
    expect(await store.getICloudDataDirectory()).toBe(
      `${FAKE_HOME}/Library/Mobile Documents/iCloud~com~zelvanor~app/Documents/zelvanor`,
    );
  });

  it("answers the version at once", () => {
    expect(store.getAppVersion()).toBe("1.0.8");
  });
});
