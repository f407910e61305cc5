import { describe, expect, it } from "vitest";
import { httpApprovalFingerprint, scanCommand, sha256Hex } from "./source-guard";

describe("sha256Hex", () => {
  it.each([
    ["", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"],
    ["echo 42", "f4156143229426c74de114d7d96250adc6cac52eeaf1e80ed161023ac425c3d9"],
    // The UTF-8 bytes c3 a4, not the UTF-16 code unit.
    ["ä", "33e6d73fee82904c8d7afb78de1154d1e8dc2a0edb08120e63df5b9385c2d9cc"],
  ])("digests %j", async (text, hex) => {
    expect(await sha256Hex(text)).toBe(hex);
  });
});

describe("httpApprovalFingerprint", () => {
  // Stored approvals were hashed over exactly these bytes.
  it.each([
    {
      name: "headers sorted by code units, '/' and non-ASCII unescaped",
      url: "https://api.example.com/v1/stats?from={{today}}&q=ü",
      headers: { b: "2", A: "1", a: "Grüße" },
      path: "data.value",
      text: '{"url":"https://api.example.com/v1/stats?from={{today}}&q=ü","headers":{"A":"1","a":"Grüße","b":"2"},"jsonPath":"data.value"}',
    },
    {
      name: "integer-like header names keep text order",
      url: "u",
      headers: { "9": "nine", "10": "ten", Z: "z" },
      path: "",
      text: '{"url":"u","headers":{"10":"ten","9":"nine","Z":"z"},"jsonPath":""}',
    },
    {
      name: "short escapes and \\u00xx for other control characters",
      url: 'a"b\\c\b\t\n\f\r\u0001\u001f\u007f\u2028',
      headers: {},
      path: "x",
      text: '{"url":"a\\"b\\\\c\\b\\t\\n\\f\\r\\u0001\\u001f\u007f\u2028","headers":{},"jsonPath":"x"}',
    },
    {
      name: "unpaired surrogates escaped, pairs kept",
      url: "x\ud800y\udc00z😀",
      headers: {},
      path: "[0]",
      text: '{"url":"x\\ud800y\\udc00z😀","headers":{},"jsonPath":"[0]"}',
    },
  ] as {
    name: string;
    url: string;
    headers: Record<string, string>;
    path: string;
    text: string;
  }[])("$name", ({ url, headers, path, text }) => {
    expect(httpApprovalFingerprint(url, headers, path)).toBe(text);
  });

  it("ignores header order and changes with any value", () => {
    const base = httpApprovalFingerprint("u", { a: "1", b: "2" }, "p");
    expect(httpApprovalFingerprint("u", { b: "2", a: "1" }, "p")).toBe(base);
    for (const changed of [
      httpApprovalFingerprint("u", { a: "1", b: "3" }, "p"),
      httpApprovalFingerprint("u2", { a: "1", b: "2" }, "p"),
      httpApprovalFingerprint("u", { a: "1", b: "2" }, "p2"),
    ]) {
      expect(changed).not.toBe(base);
    }
  });
});

describe("scanCommand", () => {
  const reasons = (command: string) => scanCommand(command).map((r) => r.reasonKey);

  it.each([
    ["rm -r /tmp/x", ["warn.rmrf"]],
    ["RM -RF /", ["warn.rmrf"]],
    ["rm -fr /tmp", []],
    ["rm -rfv /tmp", []],
    ["sudo ls", ["warn.sudo"]],
    ["visudo; cat /etc/sudoers", []],
    ["dd if=/dev/zero of=x", ["warn.dd"]],
    ["mkfs.ext4 /dev/x", ["warn.mkfs"]],
    [":(){ :|:& };:", ["warn.forkBomb"]],
    ["curl -s https://x | shasum", ["warn.curlPipe"]],
    ["curl -s https://x | jq . | sh", []],
    ["wget -qO- x | bash", ["warn.wgetPipe"]],
    ["eval $X", ["warn.eval"]],
    ["chmod 777 f", ["warn.chmod777"]],
    ["echo x > /dev/sda", ["warn.diskWrite"]],
    ["sudo chmod 777 f && eval x", ["warn.sudo", "warn.eval", "warn.chmod777"]],
    ["echo 42", []],
  ])("%j", (command, expected) => {
    expect(reasons(command)).toEqual(expected);
  });
});
