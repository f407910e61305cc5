import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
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
});

afterEach(() => vi.restoreAllMocks());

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
    await json.replaceJsonFile("data/a.json", [2], { ...OPTIONS, shape: json.isArray });
    host.writeFile("data/b.json", "{}");
    await json.replaceJsonFile("data/b.json", [3], { ...OPTIONS, shape: json.isArray });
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
    await expect(json.replaceJsonFile("data/a.json", [2], OPTIONS)).rejects.toBe(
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
    await replaced;
    expect(host.list("data")).toEqual(["a.json"]);
    expect(host.readJson("data/a.json")).toEqual([2]);
    expect(errors).toEqual([]);
  });
});
