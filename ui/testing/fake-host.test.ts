import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  exists,
  mkdir,
  readDir,
  readTextFile,
  readTextFiles,
  rename,
  writeTextFile,
  writeTextFiles,
} from "../bridge/fs";
import { invoke } from "../bridge/invoke";
import { listen } from "../bridge/event";
import { FAKE_APP_DATA, FakeHost, settle } from "./fake-host";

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
      [
        exists("/etc/passwd"),
        "exists failed: /etc/passwd: path is not allowed by the file-access scope",
      ],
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

  it("tears a write on request and holds a call until released", async () => {
    host.mkdirs("d").fail("write_text_file", "d/a.json", { torn: true, times: 1 });
    await expect(writeTextFile("d/a.json", "123456", APP)).rejects.toMatch(
      /^write_text_file failed/,
    );
    expect(host.readFile("d/a.json")).toBe("123");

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

describe("FakeHost atomic writes", () => {
  it("never tears an atomic write and answers each file of a batch on its own", async () => {
    host
      .mkdirs("d")
      .writeFile("d/a.json", "old")
      .fail("write_text_file", "d/a.json", { torn: true });
    await expect(writeTextFile("d/a.json", "123456", { ...APP, atomic: true })).rejects.toMatch(
      /^write_text_file failed/,
    );
    expect(host.readFile("d/a.json")).toBe("old");

    const results = await writeTextFiles(
      [
        { path: "d/b.json", contents: "b" },
        { path: "d/a.json", contents: "a" },
        { path: "none/c.json", contents: "c" },
      ],
      APP,
    );
    expect(results).toEqual([
      null,
      `write_text_files failed: ${FAKE_APP_DATA}/d/a.json: Input/output error (os error 5)`,
      `write_text_files failed: ${FAKE_APP_DATA}/none/c.json: No such file or directory (os error 2)`,
    ]);
    expect(host.readFile("d/b.json")).toBe("b");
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
