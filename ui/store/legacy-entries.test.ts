import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";

const ENTRIES = "zelvanor/entries";
const T1 = "2024-05-01T08:00:00.000Z";
const T2 = "2024-05-01T09:30:00.000Z";
const ms = (iso: string) => Date.parse(iso);

let host: FakeHost;
let store: typeof import("./entry-files");
let errors: string[];

async function newPageLife(keep?: FakeHost): Promise<void> {
  ({ host, page: store } = await freshPage(() => import("./entry-files"), keep));
}

function dayFile(day: string, content: unknown): void {
  const text = typeof content === "string" ? content : JSON.stringify(content);
  host.writeFile(`${ENTRIES}/${day}.json`, text);
}

beforeEach(async () => {
  await newPageLife();
  host.writeJson("zelvanor/config.json", { firstLaunchAt: T1 });
  errors = [];
  vi.spyOn(console, "error").mockImplementation((line: string) => errors.push(line));
});

afterEach(() => vi.restoreAllMocks());

describe("migrateLegacyEntryFiles", () => {
  it("splits a day file into one file per value and removes it", async () => {
    const first = { kpiId: "rev.eu", value: 1, createdAt: T1 };
    const second = { kpiId: "k2", value: 2, createdAt: T2 };
    dayFile("2024-05-01", [first, second]);

    expect(await store.readEntriesForDate("2024-05-01")).toEqual([first, second]);
    expect(host.list(ENTRIES)).toEqual([
      `2024-05-01_k2_${ms(T2)}.json`,
      `2024-05-01_rev_eu_${ms(T1)}.json`,
    ]);
    expect(host.readJson(`${ENTRIES}/2024-05-01_rev_eu_${ms(T1)}.json`)).toEqual(first);
  });

  it("keeps an existing target file and does not write its element again", async () => {
    const kept = { kpiId: "k", value: 1, createdAt: T1 };
    host.writeJson(`${ENTRIES}/2024-05-01_k_${ms(T1)}.json`, kept);
    dayFile("2024-05-01", [{ ...kept, value: 100 }]);

    expect((await store.readEntriesForDate("2024-05-01")).map((e) => e.value)).toEqual([1]);
    expect(host.list(ENTRIES)).toEqual([`2024-05-01_k_${ms(T1)}.json`]);
  });

  it("keeps both entries of one KPI created in the same millisecond", async () => {
    dayFile("2024-05-01", [
      { kpiId: "k", value: 1, createdAt: T1 },
      { kpiId: "k", value: 2, createdAt: T1 },
    ]);
    expect((await store.readEntriesForDate("2024-05-01")).map((e) => e.value)).toEqual([1, 2]);
    expect(host.list(ENTRIES)).toEqual([
      `2024-05-01_k_${ms(T1)}.json`,
      `2024-05-01_k_${ms(T1)}_2.json`,
    ]);
  });

  it.each([
    ["does not parse", "[{"],
    ["is not an array", '{"kpiId": "k"}'],
    [
      "has an element without a text kpiId",
      [{ kpiId: "k", value: 1, createdAt: T1 }, { kpiId: 7 }],
    ],
  ])("leaves a day file that %s and still converts the others", async (_, content) => {
    dayFile("2024-05-01", content);
    dayFile("2024-05-02", [{ kpiId: "k", value: 2, createdAt: T2 }]);

    expect(await store.listEntryDates()).toEqual(["2024-05-02"]);
    expect(host.list(ENTRIES)).toEqual(["2024-05-01.json", `2024-05-02_k_${ms(T2)}.json`]);
    expect(errors).toEqual([
      `[store] Corrupt legacy entry file ${ENTRIES}/2024-05-01.json; skipping migration, file preserved`,
    ]);
  });

  it("asks the host for the day files only, not for the whole folder", async () => {
    const value = `2024-05-01_k_${ms(T1)}.json`;
    host.writeJson(`${ENTRIES}/${value}`, { kpiId: "k", value: 1, createdAt: T1 });
    host.writeFile(`${ENTRIES}/2024-13-01.json`, "[]");
    dayFile("2024-05-02", [{ kpiId: "k", value: 2, createdAt: T2 }]);

    const { migrateLegacyEntryFiles } = await import("./legacy-entries");
    await migrateLegacyEntryFiles();
    expect(host.callsOf("plugin:fs|read_dir")).toEqual([
      expect.objectContaining({ path: ENTRIES, match: expect.any(String) }),
    ]);
    // A name the glob lets through but that is no calendar day stays as it is.
    expect(host.list(ENTRIES)).toEqual([value, `2024-05-02_k_${ms(T2)}.json`, "2024-13-01.json"]);
  });

  it("leaves later queries one listing each once it is over", async () => {
    dayFile("2024-05-01", [{ kpiId: "k", value: 1, createdAt: T1 }]);
    expect(await store.listEntryDates()).toEqual(["2024-05-01"]);
    const listings = () =>
      host.callsOf("plugin:fs|read_dir").filter((args) => !("match" in args)).length;
    const before = listings();
    expect(await store.listEntryDates()).toEqual(["2024-05-01"]);
    expect(listings()).toBe(before + 1);
  });

  it("runs once per page life and finishes a stopped run at the next one without duplicates", async () => {
    dayFile("2024-05-01", [
      { kpiId: "k", value: 1, createdAt: T1 },
      { kpiId: "k", value: 2, createdAt: T2 },
    ]);
    dayFile("2024-05-02", [{ kpiId: "k", value: 3, createdAt: T2 }]);
    host.fail("write_text_file", new RegExp(`2024-05-01_k_${ms(T2)}\\.json$`), { times: 1 });

    await Promise.all([store.listEntryDates(), store.readEntriesForDate("2024-05-01")]);
    await store.listEntryDates();
    expect(host.list(ENTRIES)).toEqual([
      "2024-05-01.json",
      `2024-05-01_k_${ms(T1)}.json`,
      "2024-05-02.json",
    ]);

    await newPageLife(host);
    expect((await store.readEntriesForDate("2024-05-01")).map((e) => e.value)).toEqual([1, 2]);
    expect(host.list(ENTRIES)).toEqual([
      `2024-05-01_k_${ms(T1)}.json`,
      `2024-05-01_k_${ms(T2)}.json`,
      `2024-05-02_k_${ms(T2)}.json`,
    ]);
  });
});

describe("the start's early check for day files", () => {
  const dayFiles = () => host.callsOf("plugin:fs|read_dir").filter((args) => "match" in args);
  const converted = (folder: string) =>
    [`2024-05-01_k_${ms(T1)}.json`].map((n) => `${folder}/${n}`);

  async function ask(): Promise<void> {
    const { checkEntriesFolderAtStart } = await import("./legacy-day-files");
    checkEntriesFolderAtStart();
    checkEntriesFolderAtStart();
  }

  it("is the migration's only listing of the folder's day files", async () => {
    dayFile("2024-05-01", [{ kpiId: "k", value: 1, createdAt: T1 }]);
    await ask();
    expect(await store.listEntryDates()).toEqual(["2024-05-01"]);
    expect(dayFiles()).toHaveLength(1);
    expect(host.list(ENTRIES)).toEqual([`2024-05-01_k_${ms(T1)}.json`]);
  });

  it.each<[string, () => Promise<string>]>([
    [
      "failed",
      async () => {
        host.fail("read_dir", ENTRIES, { times: 1 });
        await ask();
        return ENTRIES;
      },
    ],
    [
      "was asked in a data folder replaced since",
      async () => {
        // The old folder's answer is a good one: it holds no day files.
        host.mkdirs(ENTRIES);
        await ask();
        host.scope.push("/data");
        const [config, root] = [await import("./config-store"), await import("./data-root")];
        await config.updateConfig({ dataDirectory: "/data/two" });
        root.resetDataRoot();
        return "/data/two/entries";
      },
    ],
  ])("is not used when it %s: the migration lists the day files itself", async (_, arrange) => {
    const folder = await arrange();
    host.writeFile(
      `${folder}/2024-05-01.json`,
      JSON.stringify([{ kpiId: "k", value: 1, createdAt: T1 }]),
    );
    expect(await store.listEntryDates()).toEqual(["2024-05-01"]);
    expect(dayFiles()).toHaveLength(2);
    expect(converted(folder).every((path) => host.has(path))).toBe(true);
    expect(host.has(`${folder}/2024-05-01.json`)).toBe(false);
  });
});
