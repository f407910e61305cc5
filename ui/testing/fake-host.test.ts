import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  exists,
  mkdir,
  readDir,
  readDirNames,
  readTextFile,
  readTextFiles,
  removeStaleTemps,
  rename,
  writeTextFile,
  writeTextFiles,
} from "../bridge/fs";
import { invoke } from "../bridge/invoke";
import { listen } from "../bridge/event";
import { FAKE_APP_DATA, FAKE_RESOURCE, FakeHost, settle } from "./fake-host";

const APP = { baseDir: "AppData" as const };
let host: FakeHost;

beforeEach(() => {
  host = new FakeHost().install();
});

afterEach(() => host.uninstall());

describe("FakeHost file service", () => {
  it("answers with the host's error texts", async () => {
    const cases: [Promise<unknown>, string][] = [
      [
        readTextFile("a.json", APP),
        `read_text_file failed: ${FAKE_APP_DATA}/a.json: No such file or directory (os error 2)`,
      ],
      [
        writeTextFile("x/a.json", "1", APP),
        `write_text_file failed: ${FAKE_APP_DATA}/x/a.json: No such file or directory (os error 2)`,
      ],
      [exists("/etc/passwd"), "exists failed: /etc/passwd: path is not allowed"],
      [
        mkdir("a/b", APP),
        `mkdir failed: ${FAKE_APP_DATA}/a/b: No such file or directory (os error 2)`,
      ],
    ];
    for (const [call, text] of cases) await expect(call).rejects.toBe(text);
  });

  it("lists folders sorted by name and reads many files in one call", async () => {
    await mkdir("d", { ...APP, recursive: true });
    for (const name of ["b.json", "B.json", "a.json"]) await writeTextFile(`d/${name}`, name, APP);
    expect((await readDir("d", APP)).map((e) => e.name)).toEqual(["B.json", "a.json", "b.json"]);
    expect(await readTextFiles(["d/a.json", "d/none.json"], APP)).toEqual(["a.json", null]);
  });

  it("keeps the names a glob matches as the host does", async () => {
    const names = [
      "2025-01-01.json",
      "2025-01-01_k_1.json",
      "2025-01-02.json",
      "2025-1-03.json",
      "2025-13-40.json",
      ".hidden.json",
      "a*b.json",
      "notes.txt",
      "é.txt",
    ];
    for (const name of names) host.writeFile(`d/${name}`, "x");
    const dayFile = "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9].json";
    const cases: [string, string, string[]][] = [
      [dayFile, "", ["2025-01-01.json", "2025-01-02.json", "2025-13-40.json"]],
      [dayFile, "2025-01-02", ["2025-01-02.json", "2025-13-40.json"]],
      ["*", "2025-1", ["2025-1-03.json", "2025-13-40.json", "a*b.json", "notes.txt", "é.txt"]],
      ["[!0-9]*", "", [".hidden.json", "a*b.json", "notes.txt", "é.txt"]],
      ["?.txt", "", ["é.txt"]],
      ["a\\*b.json", "", ["a*b.json"]],
      ["*_[j-l]_?.json", "", ["2025-01-01_k_1.json"]],
      ["*.csv", "", []],
      ["", "", []],
    ];
    for (const [match, from, expected] of cases) {
      expect(await readDirNames("d", { ...APP, match, ...(from ? { from } : {}) })).toEqual(
        expected,
      );
    }
    await expect(invoke("plugin:fs|read_dir", { path: "d", ...APP, match: 3 })).rejects.toBe(
      "invalid args `match` for command `plugin:fs|read_dir`: invalid type: expected a string",
    );
  });

  it("holds a call until released", async () => {
    host.mkdirs("d").writeFile("d/a.json", "123456");
    const gate = host.hold("rename", "d/b.json");
    const moving = rename("d/a.json", "d/b.json", APP);
    await gate.reached;
    await settle();
    expect(host.list("d")).toEqual(["a.json"]);
    gate.release();
    await moving;
    expect(host.list("d")).toEqual(["b.json"]);
  });
});

describe("FakeHost durable writes", () => {
  it("never tears a write and answers each file of a batch", async () => {
    host.writeFile("d/a.json", "old").fail("write_text_file", "d/a.json", { times: 1 });
    await expect(writeTextFile("d/a.json", "new!", APP)).rejects.toMatch(/^write_text_file failed/);
    expect(host.readFile("d/a.json")).toBe("old");

    host.fail("write_text_file", "d/c.json", { times: 1 });
    const files = ["d/a.json", "d/c.json", "none/x.json", "../../elsewhere.json"].map((path) => ({
      path,
      contents: path,
    }));
    expect(await writeTextFiles(files, APP)).toEqual([
      null,
      `write_text_files failed: ${FAKE_APP_DATA}/d/c.json: Input/output error (os error 5)`,
      `write_text_files failed: ${FAKE_APP_DATA}/none/x.json: No such file or directory (os error 2)`,
      `write_text_files failed: ${FAKE_APP_DATA}/../../elsewhere.json: path is not allowed`,
    ]);
    expect(host.list("d")).toEqual(["a.json"]);
    expect(host.readFile("d/a.json")).toBe("d/a.json");
  });

  it("refuses every change below the resources", async () => {
    host.writeFile(`${FAKE_RESOURCE}/CHANGELOG.md`, "# 1.0.8");
    const base = { baseDir: "Resource" as const };
    expect(await readTextFile("CHANGELOG.md", base)).toBe("# 1.0.8");
    await expect(writeTextFile("CHANGELOG.md", "x", base)).rejects.toBe(
      `write_text_file failed: ${FAKE_RESOURCE}/CHANGELOG.md: path is not allowed`,
    );
    await expect(rename("CHANGELOG.md", "old.md", base)).rejects.toMatch(/path is not allowed$/);
    await expect(mkdir("x", base)).rejects.toMatch(/path is not allowed$/);
  });

  it("removes only leftover temporary files older than an hour", async () => {
    const old = Date.now() - 2 * 60 * 60 * 1000;
    for (const name of [
      "k.json.1700000000000.2.tmp",
      "k.json.77-ab12cd.tmp",
      "notes.tmp",
      "k.json",
    ])
      host.writeFile(`d/${name}`, "{}", { modifiedAt: old });
    host.writeFile("d/p.json.77-zz99.tmp", "{}");
    expect(await removeStaleTemps("d", APP)).toBe(2);
    expect(host.list("d")).toEqual(["k.json", "notes.tmp", "p.json.77-zz99.tmp"]);
    expect(await removeStaleTemps("missing", APP)).toBe(0);
  });
});

describe("FakeHost commands and events", () => {
  it("keeps secrets by trimmed account and refuses a blank one", async () => {
    await invoke("keychain_set", { account: " connection.a ", value: " s " });
    expect(await invoke("keychain_get", { account: "connection.a" })).toBe(" s ");
    await expect(invoke("keychain_get", { account: "  " })).rejects.toBe(
      "account must not be empty",
    );
    await invoke("keychain_delete", { account: "connection.a" });
    expect(await invoke("keychain_get", { account: "connection.a" })).toBeNull();
  });

  it("pushes an event only after the page listens to it", async () => {
    const seen: unknown[] = [];
    host.emit("navigate", "/early");
    await listen<string>("navigate", (e) => seen.push(e.payload));
    host.emit("navigate", "/app-settings");
    expect(seen).toEqual(["/app-settings"]);
  });
});
