import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { INVALID_UTF8, type FakeHost } from "../testing/fake-host";
import { rejectionOf, runUntilSettled } from "../testing/fake-time";
import { freshPage } from "../testing/fresh-page";

type JsonFile = typeof import("./json-file");

const OPTIONS = { fs: { baseDir: "AppData" as const } };
let host: FakeHost;
let json: JsonFile;
let errors: string[];

beforeEach(async () => {
  ({ host, page: json } = await freshPage(() => import("./json-file")));
  host.mkdirs("data");
  errors = [];
  vi.spyOn(console, "error").mockImplementation((line: string) => errors.push(line));
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("readJsonFile", () => {
  it("gives the fallback silently for a missing file, with a console line for a corrupt one", async () => {
    expect(await json.readJsonFile("data/a.json", "none", OPTIONS)).toBe("none");
    expect(errors).toEqual([]);

    host.writeFile("data/a.json", "{");
    expect(await json.readJsonFile("data/a.json", "none", OPTIONS)).toBe("none");
    expect(errors).toEqual([
      "[store] Corrupt JSON at data/a.json; using fallback (file preserved for recovery)",
    ]);
    expect(host.readFile("data/a.json")).toBe("{");
  });

  it("treats content of the wrong shape like unparseable content", async () => {
    host.writeFile("data/a.json", '{"a": 1}');
    expect(await json.readJsonFile("data/a.json", [], { ...OPTIONS, shape: json.isArray })).toEqual(
      [],
    );
    expect(await json.readJsonFile("data/a.json", [], OPTIONS)).toEqual({ a: 1 });
  });
});

describe("replaceJsonFile", () => {
  it("writes 2-space JSON without a trailing line break in one atomic call", async () => {
    await json.replaceJsonFile("data/a.json", { b: [1] }, OPTIONS);
    expect(host.readFile("data/a.json")).toBe('{\n  "b": [\n    1\n  ]\n}');
    expect(host.list("data")).toEqual(["a.json"]);
    expect(host.callsOf("plugin:fs|replace_text_file_if")).toEqual([
      expect.objectContaining({ path: "data/a.json", expected: null }),
    ]);
  });

  it("keeps the target after a failed write", async () => {
    host.writeFile("data/a.json", "[1]");
    host.fail("write_text_file", "data/a.json");

    await expect(json.replaceJsonFile("data/a.json", [2], OPTIONS)).rejects.toMatch(
      /^replace_text_file_if failed: .*data\/a\.json/,
    );
    expect(host.readFile("data/a.json")).toBe("[1]");
    expect(host.list("data")).toEqual(["a.json"]);
  });

  it("moves an unusable target aside before replacing it, and leaves a good one alone", async () => {
    host.writeFile("data/a.json", "[1,");
    await runUntilSettled(
      json.replaceJsonFile("data/a.json", [2], { ...OPTIONS, shape: json.isArray }),
    );
    host.writeFile("data/b.json", "{}");
    await runUntilSettled(
      json.replaceJsonFile("data/b.json", [3], { ...OPTIONS, shape: json.isArray }),
    );
    await json.replaceJsonFile("data/b.json", [4], { ...OPTIONS, shape: json.isArray });

    const [a, aside, b] = host.list("data");
    expect([a, b]).toEqual(["a.json", "b.json"]);
    expect(host.list("data").filter((n) => n.includes(".corrupt-"))).toHaveLength(2);
    expect(aside).toMatch(/^a\.json\.corrupt-\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}-\d{3}Z$/);
    expect(host.readFile(`data/${aside}`)).toBe("[1,");
    expect(host.readJson("data/b.json")).toEqual([4]);
    expect(errors[0]).toMatch(
      /^\[store\] Quarantined unparseable file to data\/a\.json\.corrupt-.* before overwrite$/,
    );
  });

  it("fails and leaves the file when it cannot be moved aside or its presence is unknown", async () => {
    host.writeFile("data/a.json", "[1,");
    host.fail("write_text_file", /\.corrupt-/, { error: "read-only file system" });
    expect(await rejectionOf(json.replaceJsonFile("data/a.json", [2], OPTIONS))).toBe(
      "Could not move the unparseable file data/a.json aside, so it was left as it is and not overwritten: read-only file system",
    );

    host.clearFaults();
    host.fail("read_text_file", "data/a.json").fail("exists", "data/a.json", { error: "no" });
    await expect(json.replaceJsonFile("data/a.json", [2], OPTIONS)).rejects.toBe("no");
    expect(host.readFile("data/a.json")).toBe("[1,");
    expect(host.callsOf("plugin:fs|replace_text_file_if")).toEqual([]);
  });

  it("reads a file that was missing at the read and is there now, and leaves it in place", async () => {
    // Another page life writes the file between this read and its check.
    host.fail("read_text_file", "data/a.json", { times: 1, error: "not found" });
    const check = host.hold("exists", "data/a.json");
    const replaced = json.replaceJsonFile("data/a.json", [2], { ...OPTIONS, shape: json.isArray });
    await check.reached;
    host.writeFile("data/a.json", "[1]");
    check.release();
    await runUntilSettled(replaced);
    expect(host.list("data")).toEqual(["a.json"]);
    expect(host.readJson("data/a.json")).toEqual([2]);
    expect(errors).toEqual([]);
  });
});

describe("a file another program writes in place", () => {
  const FULL = JSON.stringify(["a", "b", "c", "d"], null, 2);
  const append = () =>
    json.updateJsonFile<string[]>("data/a.json", [], (list) => [...list, "mine"], {
      ...OPTIONS,
      shape: json.isArray,
    });
  const replaced = () => host.callsOf("plugin:fs|replace_text_file_if").map((c) => c.expected);
  const asideCopies = () => host.list("data").filter((name) => name.includes(".corrupt-"));

  /** Truncates the file, then writes `text` in three parts over `ms`. */
  function writeInPlace(text: string, ms: number): void {
    host.writeFile("data/a.json", "");
    for (const part of [1, 2, 3]) {
      setTimeout(
        () => host.writeFile("data/a.json", text.slice(0, (text.length * part) / 3)),
        part === 1 ? 0 : (ms * (part - 1)) / 2,
      );
    }
  }

  it.each([300, 1500])(
    "waits out a write torn for %d ms, then applies the change to what it wrote",
    async (ms) => {
      writeInPlace(FULL, ms);
      expect(await runUntilSettled(append())).toBe(true);
      expect(host.readJson("data/a.json")).toEqual(["a", "b", "c", "d", "mine"]);
      // One replace, based on the finished text: nothing torn was taken as the base.
      expect(replaced()).toEqual([FULL]);
      expect(asideCopies()).toEqual([]);
      expect(errors).toEqual([]);
    },
  );

  it("waits out a read cut inside a character, as a torn write can leave it", async () => {
    host.writeUnreadable("data/a.json", INVALID_UTF8, FULL.slice(0, 9));
    setTimeout(() => host.writeFile("data/a.json", FULL), 1500);
    await runUntilSettled(append());
    expect(host.readJson("data/a.json")).toEqual(["a", "b", "c", "d", "mine"]);
    expect(asideCopies()).toEqual([]);
    expect(host.callsOf("plugin:fs|rename")).toEqual([]);
  });

  it("gives up on a file that keeps changing without becoming usable, writing nothing", async () => {
    let text = "[";
    host.writeFile("data/a.json", text);
    const writer = setInterval(
      () => host.writeFile("data/a.json", (text += ` "${text.length}",`)),
      300,
    );
    const failure = await rejectionOf(append());
    clearInterval(writer);

    expect(failure).toMatchObject({
      name: "FileChangingError",
      fileName: "a.json",
      message:
        "a.json is being changed by another program, so nothing was saved. Try again in a moment.",
    });
    expect(replaced()).toEqual([]);
    expect(asideCopies()).toEqual([]);
    expect(host.readFile("data/a.json")).toBe(text);
  });

  it("sets aside, once and byte for byte, text that stays the same and unusable past the window", async () => {
    const damaged = '\uFEFF["ä€", "𝄞",';
    host.writeFile("data/a.json", damaged);
    const changed = append();
    await vi.advanceTimersByTimeAsync(json.STABLE_WINDOW_MS - 100);
    expect(asideCopies()).toEqual([]);
    expect(replaced()).toEqual([]);

    await runUntilSettled(changed);
    const [aside] = asideCopies();
    expect(asideCopies()).toHaveLength(1);
    expect(host.readFile(`data/${aside}`)).toBe(damaged);
    expect(host.readJson("data/a.json")).toEqual(["mine"]);
    expect(replaced()).toEqual([damaged]);
  });
});

describe("a read that decides", () => {
  beforeEach(() => vi.useFakeTimers());

  it("reads a torn file again until it is usable, never as the fallback", async () => {
    host.writeFile("data/a.json", '["a", "b');
    setTimeout(() => host.writeFile("data/a.json", '["a", "b"]'), 1500);
    const read = json.readJsonFile("data/a.json", [], {
      ...OPTIONS,
      shape: json.isArray,
      decides: true,
    });
    expect(await runUntilSettled(read)).toEqual(["a", "b"]);
  });

  it("gives the fallback for a file that stays damaged past the window, setting nothing aside", async () => {
    host.writeFile("data/a.json", '["a", "b');
    const read = json.readJsonFile("data/a.json", "none", { ...OPTIONS, decides: true });
    expect(await runUntilSettled(read)).toBe("none");
    expect(host.list("data")).toEqual(["a.json"]);
    expect(errors).toEqual([
      "[store] Damaged file at data/a.json; using fallback (file preserved for recovery)",
    ]);
  });
});
