import { beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";

let host: FakeHost;
let st: typeof import("./source-tests");

async function loadPage(os = "linux") {
  window.__zelvanorOs = { type: os, locale: null };
  ({ host, page: st } = await freshPage(async () => {
    await (await import("../i18n/i18n")).initI18n("en");
    return import("./source-tests");
  }));
}

beforeEach(() => loadPage());

const answer = (body: string, status = 200) => ({
  status,
  body,
  truncated: false,
  effectiveUrl: "http://127.0.0.1/x",
  effectiveMethod: "GET",
});

describe("testHttpSource", () => {
  it.each([
    ['{"a":{"b":3}}', 200, "a.b", { success: true, value: 3 }],
    ['{"a":"12.5"}', 200, "a", { success: true, value: 12.5 }],
    ['{"a":1}', 500, "a", { error: "HTTP 500" }],
    ["<html>", 200, "a", { error: "Response is not valid JSON" }],
    ['{"a":1}', 200, "b.c", { error: 'JSONPath "b.c" did not match' }],
    ['{"a":true}', 200, "a", { error: "Resolved value is not numeric: true" }],
    ['{"a":null}', 200, "a", { error: "Resolved value is not numeric: null" }],
    [
      JSON.stringify({ a: { long: "x".repeat(200) } }),
      200,
      "a",
      { error: `Resolved value is not numeric: ${`{"long":"${"x".repeat(200)}`.slice(0, 100)}` },
    ],
  ])("%s (%d) at %j", async (body, status, path, expected) => {
    host.on("run_http_get", () => answer(body, status));
    const entry = await st.testHttpSource({
      id: "k",
      name: "K",
      httpUrl: "http://x",
      httpJsonPath: path,
    });
    expect(entry).toMatchObject({
      kpiId: "k",
      kpiName: "K",
      source: "http",
      success: false,
      ...expected,
    });
    // Every answered test carries what came back.
    expect(entry).toMatchObject({ httpStatus: status, body, effectiveMethod: "GET" });
  });

  it("reports a refused request without diagnostics", async () => {
    host.on("run_http_get", () => {
      throw new Error("refused scheme");
    });
    const entry = await st.testHttpSource({
      id: "k",
      name: "K",
      httpUrl: "file:///",
      httpJsonPath: "a",
    });
    expect(entry).toMatchObject({ success: false, error: "refused scheme" });
    expect(entry.httpStatus).toBeUndefined();
  });
});

describe("testShellSource", () => {
  it.each([
    [
      { stdout: "42\n", code: 0 },
      { success: true, value: 42 },
    ],
    [
      { stdout: "42", code: 2 },
      { success: false, error: "Exit code 2" },
    ],
    [
      { stdout: " ", code: 0 },
      { success: false, error: "Output is not a number" },
    ],
  ])("%j", async (output, expected) => {
    host.on("run_shell_command", () => ({
      stderr: "",
      effectiveShell: "/bin/sh",
      effectiveCommand: "c",
      ...output,
    }));
    const entry = await st.testShellSource({ id: "test", name: "Test", command: "c" });
    expect(entry).toMatchObject({
      source: "bash",
      exitCode: output.code,
      stdout: output.stdout,
      ...expected,
    });
    expect(entry.id).toMatch(/^[A-Za-z0-9_-]{10}$/);
  });

  it("refuses at once outside the supported systems", async () => {
    await loadPage("windows");
    const entry = await st.testShellSource({ id: "test", name: "Test", command: "echo 1" });
    expect(entry).toMatchObject({
      success: false,
      error: "Shell commands are only available on macOS",
    });
    expect(entry.stdout).toBeUndefined();
    expect(host.callsOf("run_shell_command")).toEqual([]);
  });
});
