import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import type { Entry } from "./types";

const ENTRIES = "zelvanor/entries";
let host: FakeHost;
let store: typeof import("./entry-files");

const entry = (kpiId: string, value: number, createdAt: string): Entry => ({
  kpiId,
  value,
  createdAt,
});
const at = (hhmm: string) => `2025-03-01T${hhmm}:00.000Z`;

/** Puts an entry file in place as an earlier page life would have written it. */
function seed(name: string, value: Entry | string): void {
  host.writeFile(`${ENTRIES}/${name}`, typeof value === "string" ? value : JSON.stringify(value));
}

beforeEach(async () => {
  ({ host, page: store } = await freshPage(() => import("./entry-files")));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: at("00:00") });
  host.mkdirs(ENTRIES);
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

describe("writeEntry", () => {
  it("writes one new file per value, named by day, sanitised id, time, counter and this page's part", async () => {
    const now = Date.now();
    await store.writeEntry("2025-03-01", entry("rev.eu:1", 5, at("10:00")));
    await store.writeEntry("2025-03-01", entry("rev.eu:1", 6, at("11:00")));

    const names = host.list(ENTRIES);
    expect(names).toHaveLength(2);
    const writers = new Set<string>();
    for (const [i, name] of names.entries()) {
      const [, ms, counter, writer] =
        /^2025-03-01_rev_eu_1_(\d+)_(\d+)-([0-9a-z]{8})\.json$/.exec(name) ?? [];
      expect(Number(ms)).toBeGreaterThanOrEqual(now);
      expect(counter).toBe(String(i + 1));
      writers.add(writer);
    }
    expect(writers.size).toBe(1);
    expect(host.readJson(`${ENTRIES}/${names[1]}`)).toEqual(entry("rev.eu:1", 6, at("11:00")));
    // Each file is created only where none is.
    expect(host.callsOf("plugin:fs|write_text_file").map((args) => args.createNew)).toEqual([
      true,
      true,
    ]);
  });

  it("pages have parts of their own, and files of the older names still load", async () => {
    seed("2025-03-01_k_9999999999999_1.json", entry("k", 1, at("09:00")));
    await store.writeEntry("2025-03-01", entry("k", 2, at("10:00")));
    const other = await freshPage(() => import("./entry-files"));
    const part = (name: string) => /-([0-9a-z]+)\.json$/.exec(name)?.[1];
    const [mine] = host.list(ENTRIES).filter((name) => part(name) !== undefined);
    other.host.mkdirs(ENTRIES);
    other.host.writeJson("zelvanor/config.json", { firstLaunchAt: at("00:00") });
    await other.page.writeEntry("2025-03-01", entry("k", 3, at("11:00")));
    const [theirs] = other.host.list(ENTRIES);
    expect(part(theirs)).not.toBe(part(mine));

    // Names without a part, as earlier versions wrote them, beside the new ones.
    seed("2025-03-01_k_1_1.json", entry("k", 0, at("08:00")));
    const values = await store.readEntriesForDate("2025-03-01");
    expect(values.map((e) => e.value).sort()).toEqual([0, 1, 2]);
  });
});

describe("a name another writer took meanwhile", () => {
  /** Holds the next write of `op`, puts another copy's file at the path it names, lets it go. */
  async function takeNameOfNext(op: string, pathOf: (args: Record<string, unknown>) => string) {
    const gate = host.hold(op);
    await gate.reached;
    const args = host.callsOf(`plugin:fs|${op}`).at(-1) ?? {};
    const taken = pathOf(args);
    host.writeFile(taken, JSON.stringify(entry("theirs", 42, at("07:00"))));
    gate.release();
    return taken.slice(taken.lastIndexOf("/") + 1);
  }

  it("is passed over for another name: their value stays and ours is written", async () => {
    const writing = store.writeEntry("2025-03-01", entry("k", 5, at("10:00")));
    const taken = await takeNameOfNext("write_text_file", (args) => String(args.path));
    await writing;

    const names = host.list(ENTRIES);
    expect(names).toHaveLength(2);
    expect(host.readJson(`${ENTRIES}/${taken}`)).toEqual(entry("theirs", 42, at("07:00")));
    const ours = names.find((name) => name !== taken) ?? "";
    expect(host.readJson(`${ENTRIES}/${ours}`)).toEqual(entry("k", 5, at("10:00")));
  });

  it("in a batch, only that file gets another name", async () => {
    const writing = store.writeEntries([
      { day: "2025-03-01", entry: entry("k", 1, at("10:00")) },
      { day: "2025-03-01", entry: entry("k", 2, at("11:00")) },
    ]);
    const taken = await takeNameOfNext("write_text_files", (args) =>
      String((args.files as { path: string }[])[1].path),
    );
    expect(await writing).toEqual({ written: 2 });

    const values = host
      .list(ENTRIES)
      .filter((name) => name !== taken)
      .map((name) => (host.readJson(`${ENTRIES}/${name}`) as Entry).value);
    expect(values.sort()).toEqual([1, 2]);
    expect(host.readJson(`${ENTRIES}/${taken}`)).toEqual(entry("theirs", 42, at("07:00")));
  });
});

describe("entry queries", () => {
  beforeEach(() => {
    seed("2025-03-01_k_1_1.json", entry("k", 1, at("09:00")));
    seed("2025-03-01_k_2_2.json", entry("k", 3, at("12:00")));
    seed("2025-03-01_k_3_3.json", entry("k", 2, at("10:00")));
    seed("2025-03-01_j_4_4.json", entry("j", 7, at("08:00")));
    seed("2025-03-01_x_5_5.json", "{torn");
    seed("2025-03-01_y_6_6.json", '{"value": 1}');
    // Newest of its KPI, but a value that is no number is never passed on.
    seed(
      "2025-03-01_k_9_9.json",
      '{"kpiId": "k", "value": "50", "createdAt": "2025-03-01T23:00:00.000Z"}',
    );
    seed(
      "2025-03-01_k_9_10.json",
      '{"kpiId": "k", "value": null, "createdAt": "2025-03-01T23:00:00.000Z"}',
    );
    seed("2025-02-27_k_7_7.json", entry("k", 9, at("08:00")));
    seed("2025-03-01_k_8_8.json.1.1.tmp", entry("k", 99, at("23:00")));
    seed("notes.json", "[]");
    // Hand-made names whose day no calendar has: never read as 2026-01-01 or 2 March.
    seed("2025-13-01_k_10_10.json", entry("k", 70, at("08:00")));
    seed("2025-02-30.json", JSON.stringify([entry("k", 80, at("08:00"))]));
  });

  it("reads one day's entries oldest first, skipping unusable files", async () => {
    expect((await store.readEntriesForDate("2025-03-01")).map((e) => e.value)).toEqual([
      7, 1, 2, 3,
    ]);
    expect(await store.readEntriesForDate("2025-03-02")).toEqual([]);
  });

  it("keeps per KPI the entry created last", async () => {
    const latest = await store.readLatestEntriesForDate("2025-03-01");
    expect(latest.map((e) => [e.kpiId, e.value]).sort()).toEqual([
      ["j", 7],
      ["k", 3],
    ]);
  });

  it("reads several days in one listing and one batched read", async () => {
    const byDay = await store.readEntriesForDates(["2025-02-27", "2025-03-01", "2025-03-05"]);
    expect([...byDay.keys()].sort()).toEqual(["2025-02-27", "2025-03-01"]);
    expect(byDay.get("2025-02-27")?.map((e) => e.value)).toEqual([9]);
    expect(host.callsOf("plugin:fs|read_text_files")).toHaveLength(1);
    const singleReads = host.callsOf("plugin:fs|read_text_file").map((a) => String(a.path));
    expect(singleReads.filter((path) => path.startsWith(ENTRIES))).toEqual([]);
  });

  it("reads the newest days that have entry files from one listing", async () => {
    const { days, byDay } = await store.readNewestEntryDays(1);
    expect(days).toEqual(["2025-03-01"]);
    expect(byDay.get("2025-03-01")?.map((e) => e.value)).toEqual([7, 1, 2, 3]);
    expect((await store.readNewestEntryDays(5)).days).toEqual(["2025-02-27", "2025-03-01"]);
    expect((await store.readNewestEntryDays(0)).days).toEqual([]);
  });

  it("shares one read between queries for the same days while it is in flight", async () => {
    const [a, b] = await Promise.all([store.readNewestEntryDays(2), store.readNewestEntryDays(2)]);
    expect(a).toBe(b);
    const reads = host.callsOf("plugin:fs|read_text_files").length;
    const c = await store.readNewestEntryDays(2);
    expect(c).not.toBe(a);
    expect(c.days).toEqual(a.days);
    expect(host.callsOf("plugin:fs|read_text_files").length).toBe(2 * reads);
  });

  it("lists only a window of recent days when it holds enough days", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 2, 2, 12));
    try {
      await store.readNewestEntryDays(1);
      const listings = () =>
        host.callsOf("plugin:fs|read_dir").filter((a) => String(a.path).endsWith("entries"));
      // The query lists only from 28 Feb, beside the migration's one check of everything.
      expect(listings().map((a) => a.from ?? null)).toEqual(["2025-02-28", null]);
      // Too few days in the window: the whole folder is listed after all.
      expect((await store.readNewestEntryDays(5)).days).toEqual(["2025-02-27", "2025-03-01"]);
      expect(listings().map((a) => a.from ?? null)).toEqual([
        "2025-02-28",
        null,
        "2025-02-20",
        null,
      ]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("splits a large read into batches and keeps the files' order", async () => {
    for (let n = 0; n < 2500; n++) {
      seed(
        `2025-03-09_m_${n}_${n}.json`,
        entry("m", n, `2025-03-09T10:00:${String(n).padStart(6, "0")}Z`),
      );
    }
    const values = (await store.readEntriesForDate("2025-03-09")).map((e) => e.value);
    expect(values).toEqual(Array.from({ length: 2500 }, (_, n) => n));
    const batches = host
      .callsOf("plugin:fs|read_text_files")
      .map((a) => (a.paths as string[]).length);
    expect(batches).toEqual([1000, 1000, 500]);
  });

  it("lists the distinct days with entry files, ascending, leaving other names alone", async () => {
    expect(await store.listEntryDates()).toEqual(["2025-02-27", "2025-03-01"]);
    expect([...(await store.readEntriesForDates()).keys()]).toEqual(["2025-02-27", "2025-03-01"]);
    expect(host.list(ENTRIES)).toContain("2025-02-30.json");
  });

  it("lets a folder that cannot be reached fail the queries instead of answering empty", async () => {
    host.fail("read_dir", /entries$/, { error: "read_dir failed: entries: Input/output error" });
    const queries = [
      () => store.readEntriesForDate("2025-03-01"),
      () => store.readEntriesForDates(),
      () => store.listEntryDates(),
      () => store.findPreviousValue("k", "2025-03-02"),
    ];
    for (const query of queries) await expect(query()).rejects.toMatch(/Input\/output error/);
  });
});

describe("countEntryDaysUpTo", () => {
  // Today is 30 March: three days asked for, the window reaches back 21 days, to 9 March.
  const recent = (n: number) => Array.from({ length: n }, (_, i) => `2025-03-${30 - 2 * i}`);
  const older = (n: number) => Array.from({ length: n }, (_, i) => `2025-02-${10 + i}`);
  const listings = () =>
    host
      .callsOf("plugin:fs|read_dir")
      .filter((args) => !("match" in args))
      .map((args) => args.from ?? "whole");

  it.each<[string, string[], number, string[]]>([
    ["no entry files", [], 0, ["2025-03-09", "whole"]],
    ["two recent days", recent(2), 2, ["2025-03-09", "whole"]],
    ["three recent days", recent(3), 3, ["2025-03-09"]],
    ["many recent days", recent(11), 3, ["2025-03-09"]],
    ["two recent days and older ones", [...recent(2), ...older(4)], 3, ["2025-03-09", "whole"]],
    ["older days only", older(5), 3, ["2025-03-09", "whole"]],
    ["two older days", older(2), 2, ["2025-03-09", "whole"]],
  ])("counts %s up to three", async (_, days, count, listed) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 2, 30, 12));
    try {
      // Two KPIs a day: days are counted, not files.
      for (const [i, day] of days.entries()) {
        seed(`${day}_k_${i}_1.json`, entry("k", i, `${day}T08:00:00.000Z`));
        seed(`${day}_j_${i}_2.json`, entry("j", i, `${day}T09:00:00.000Z`));
      }
      seed("notes.json", "[]");
      expect(await store.countEntryDaysUpTo(3)).toBe(count);
      expect(listings()).toEqual(listed);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("findPreviousValue", () => {
  beforeEach(() => {
    seed("2025-01-10_k_1_1.json", entry("k", 1, at("09:00")));
    seed("2025-01-10_k_2_2.json", entry("k", 4, at("10:00")));
    seed("2025-01-12_k_3_3.json", entry("k", 5, at("09:00")));
    // Same name part as "k", different KPI: must not count as k's value.
    seed("2025-01-14_k_4_4.json", entry("k.", 6, at("09:00")));
    seed("2025-01-15_k_5_5.json", entry("k", 7, at("09:00")));
  });

  it.each([
    ["the latest earlier day, not the day itself", "2025-01-15", { date: "2025-01-12", value: 5 }],
    ["past a day holding only another KPI's files", "2025-01-14", { date: "2025-01-12", value: 5 }],
    ["the newest value of that day", "2025-01-11", { date: "2025-01-10", value: 4 }],
    ["nothing before the first value", "2025-01-10", null],
    ["a value more than a month back", "2025-03-01", { date: "2025-01-15", value: 7 }],
  ])("finds %s", async (_, day, expected) => {
    expect(await store.findPreviousValue("k", day)).toEqual(expected);
  });

  it.each([
    ["a month back: its listing alone", "2025-02-14", ["2025-01-14"]],
    ["further back: then the whole folder", "2025-02-17", ["2025-01-17", "whole"]],
  ])("lists from %s", async (_, day, listed) => {
    await store.findPreviousValue("k", day);
    const listings = host
      .callsOf("plugin:fs|read_dir")
      .filter((args) => !("match" in args))
      .map((args) => args.from ?? "whole");
    expect(listings).toEqual(listed);
  });

  it("reads only the KPI's own files", async () => {
    seed("2025-01-13_other_9_9.json", entry("other", 1, at("09:00")));
    await store.findPreviousValue("k", "2025-01-14");
    const read = host.callsOf("plugin:fs|read_text_files").flatMap((a) => a.paths as string[]);
    expect(read).toEqual([`${ENTRIES}/2025-01-12_k_3_3.json`]);
  });
});

describe("deleting entries", () => {
  beforeEach(() => {
    seed("2025-03-01_a_b_1_1.json", entry("a.b", 1, at("09:00")));
    seed("2025-03-01_a_b_2_2.json", entry("a:b", 2, at("09:00")));
    seed("2025-03-02_a_b_3_3.json", entry("a.b", 3, at("09:00")));
    seed("2025-03-02_a_b_4_4.json", entry("a:b", 4, at("09:00")));
    seed("2025-03-02_a_b_5_5.json", "{torn");
    seed("2025-03-02_b_6_6.json", entry("b", 6, at("09:00")));
  });

  it("removes all files of one KPI and keeps those of an id sharing its name part", async () => {
    await store.deleteEntriesForKpi("a.b");
    expect(host.list(ENTRIES)).toEqual([
      "2025-03-01_a_b_2_2.json",
      "2025-03-02_a_b_4_4.json",
      "2025-03-02_a_b_5_5.json",
      "2025-03-02_b_6_6.json",
    ]);
  });

  it("removes one day's files of one KPI", async () => {
    await store.deleteEntriesForKpiOnDate("a:b", "2025-03-02");
    expect(host.list(ENTRIES)).toEqual([
      "2025-03-01_a_b_1_1.json",
      "2025-03-01_a_b_2_2.json",
      "2025-03-02_a_b_3_3.json",
      "2025-03-02_a_b_5_5.json",
      "2025-03-02_b_6_6.json",
    ]);
  });

  it("ends quietly when a removal fails", async () => {
    host.fail("remove", /_1_1\.json$/);
    await expect(store.deleteEntriesForKpi("a.b")).resolves.toBeUndefined();
    expect(host.list(ENTRIES)).toContain("2025-03-01_a_b_1_1.json");
  });
});

describe("values recorded in one millisecond", () => {
  it("the one written later wins, also past the ninth, and an export read back keeps them all", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2025-03-01T12:00:00.000Z"));
    try {
      for (let value = 1; value <= 12; value++) {
        await store.writeEntry("2025-03-01", entry("k", value, new Date().toISOString()));
      }
    } finally {
      vi.useRealTimers();
    }
    expect((await store.readLatestEntriesForDate("2025-03-01")).map((e) => e.value)).toEqual([12]);
    expect((await store.readEntriesForDate("2025-03-01")).map((e) => e.value)).toEqual(
      Array.from({ length: 12 }, (_, i) => i + 1),
    );

    const { buildJsonExport } = await import("./export");
    const exported = await buildJsonExport();
    const fresh = await freshPage(async () => ({
      importer: await import("./import"),
      files: await import("./entry-files"),
    }));
    fresh.host.writeJson("zelvanor/config.json", { firstLaunchAt: at("00:00") });
    expect(await fresh.page.importer.applyImport(exported)).toMatchObject({ importedEntries: 12 });
    const latest = await fresh.page.files.readLatestEntriesForDate("2025-03-01");
    expect(latest.map((e) => e.value)).toEqual([12]);
  });
});

describe("loads running while a value is written", () => {
  it("never share a read that started before the write finished", async () => {
    seed("2025-03-01_k_1_1.json", entry("k", 1, at("09:00")));
    const earlierRead = host.hold("read_text_files");
    const before = store.readNewestEntryDays(1);
    await earlierRead.reached;

    await store.writeEntry("2025-03-01", entry("k", 2, at("10:00")));
    const after = store.readNewestEntryDays(1);
    earlierRead.release();

    const values = async (load: typeof before) =>
      store.pickLatestPerKpi((await load).byDay.get("2025-03-01") ?? []).map((e) => e.value);
    expect(await values(before)).toEqual([1]);
    expect(await values(after)).toEqual([2]);
  });
});
