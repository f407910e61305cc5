import { describe, expect, it } from "vitest";
import { sha256Hex } from "../../automation/source-guard";
import { rowsToHeaders, type HeaderRow } from "./header-rows";
import {
  approvalHashToSave,
  approvalText,
  cleanSourceTexts,
  isApprovedState,
} from "./source-approval";

const http = (httpUrl: string, headerRows: HeaderRow[], httpJsonPath = "data.value") => ({
  source: "http" as const,
  command: "",
  httpUrl,
  httpJsonPath,
  headerRows,
});

const auth = { key: "Authorization", value: "Bearer x" };
const accept = { key: "Accept", value: "application/json" };

describe("header rows", () => {
  it.each([
    ["no rows give an empty map", [], {}],
    [
      "blank keys drop out, keys are trimmed, values kept",
      [
        { key: "  ", value: "lost" },
        { key: " X-Key ", value: " v " },
      ],
      { "X-Key": " v " },
    ],
    [
      "the later of two equal keys wins",
      [
        { key: "A", value: "1" },
        { key: "A ", value: "2" },
      ],
      { A: "2" },
    ],
    [
      "names equal but for letter case stay apart, for the check to refuse",
      [
        { key: "A", value: "1" },
        { key: "a", value: "2" },
      ],
      { A: "1", a: "2" },
    ],
  ])("%s", (_, rows, headers) => {
    expect(rowsToHeaders(rows)).toEqual(headers);
  });

  it("keeps a row named __proto__ as a header of its own", () => {
    const headers = rowsToHeaders([{ key: " __proto__ ", value: "x" }]);
    expect(Object.keys(headers)).toEqual(["__proto__"]);
    expect(Object.getPrototypeOf(headers)).toBe(Object.prototype);
  });
});

describe("approval text", () => {
  const base = approvalText(http("https://x.test/{{today}}", [auth, accept]));

  it.each([
    ["rows reordered", http("https://x.test/{{today}}", [accept, auth]), true],
    [
      "a blank-key row added",
      http("https://x.test/{{today}}", [auth, { key: " ", value: "z" }, accept]),
      true,
    ],
    [
      "a header value changed",
      http("https://x.test/{{today}}", [{ ...auth, value: "Bearer y" }, accept]),
      false,
    ],
    ["the URL changed", http("https://x.test/{{yesterday}}", [auth, accept]), false],
    ["the path changed", http("https://x.test/{{today}}", [auth, accept], "data.other"), false],
  ])("%s: same text %s", (_, form, same) => {
    expect(approvalText(form) === base).toBe(same);
  });

  it("of a shell source is the command as typed, a trailing blank included", () => {
    const shell = (command: string) => ({ ...http("", []), source: "bash" as const, command });
    expect(approvalText(shell("echo 1 "))).toBe("echo 1 ");
  });

  it("is taken after cleaning typographic quotes, dashes and ellipses, nothing trimmed", () => {
    const cleaned = cleanSourceTexts({
      command: " echo \u201Cok\u201D \u2014 \u2018x\u2019\u2026 ",
      httpUrl: "https://x.test/a\u2013b",
      httpJsonPath: "data",
      headerRows: [auth, { key: "X\u2013Y", value: "\u201Cv\u201D" }],
    });
    expect(cleaned).toEqual({
      command: " echo \"ok\" - 'x'... ",
      httpUrl: "https://x.test/a-b",
      httpJsonPath: "data",
      headerRows: [auth, { key: "X-Y", value: '"v"' }],
    });
    expect(cleaned.headerRows[0]).toBe(auth);
  });
});

describe("approved state", () => {
  it("holds for this dialog's approval of the text, or a stored hash that is the text's digest", async () => {
    const text = approvalText(http("https://x.test", [auth]));
    const hash = await sha256Hex(text);
    const other = await sha256Hex("something else");
    const digest = { text, hash };
    const cases: [string, Parameters<typeof isApprovedState>[0], boolean][] = [
      [
        "pending of the text",
        { text, pending: { text, hash }, storedHash: undefined, digest: null },
        true,
      ],
      [
        "pending of another text",
        { text, pending: { text: "x", hash: other }, storedHash: undefined, digest: null },
        false,
      ],
      ["stored hash matches", { text, pending: null, storedHash: hash, digest }, true],
      ["stored hash of another text", { text, pending: null, storedHash: other, digest }, false],
      ["digest not yet worked out", { text, pending: null, storedHash: hash, digest: null }, false],
      [
        "digest of an older text",
        { text, pending: null, storedHash: hash, digest: { text: "old", hash } },
        false,
      ],
    ];
    for (const [name, facts, approved] of cases) {
      expect(isApprovedState(facts), name).toBe(approved);
    }
    expect(await approvalHashToSave(text, null, hash)).toBe(hash);
    expect(await approvalHashToSave(text, null, other)).toBeUndefined();
    expect(await approvalHashToSave(text, { text, hash: "p" }, other)).toBe("p");
  });
});
