import { describe, expect, it } from "vitest";
import { isEmptyRoot, resolveJsonPath } from "./json-path";

const doc = {
  data: { rows: [{ v: 1 }, { v: 2 }], total: 3, none: null },
  list: [10, 20, 30],
  "a.b": { c: 5 },
  text: "hello",
};

describe("resolveJsonPath", () => {
  it.each([
    ["", doc],
    [undefined, doc],
    ["data.total", 3],
    ["..data..total.", 3],
    ["data.rows[1].v", 2],
    ["list.0", 10],
    ["list[0]", 10],
    ["list[ 2 ]", 30],
    ["list.01", undefined],
    ["list[01]", 20],
    ["list.length", 3],
    ["data.length", undefined],
    ["text.length", undefined],
    ["list[-1]", undefined],
    ["list[3]", undefined],
    ["data[0]", undefined],
    ["list[0", undefined],
    ["['a.b'].c", 5],
    ['["a.b"]', { c: 5 }],
    ["data.none", null],
    ["data.none.x", undefined],
    ["data.missing", undefined],
    ["toString", undefined],
    ["data.rows.constructor", undefined],
    ["list.x", undefined],
  ])("%j", (path, expected) => {
    expect(resolveJsonPath(doc, path)).toEqual(expected);
  });

  it("reads members named by JSON itself, such as __proto__", () => {
    expect(resolveJsonPath(JSON.parse('{"__proto__": {"n": 4}}'), "__proto__.n")).toBe(4);
  });
});

describe("isEmptyRoot", () => {
  it.each([
    [{}, "rows[0].value", true],
    [{ rows: [] }, "rows[0].value", true],
    [{ rows: null }, "rows.x", true],
    [{ rows: [1] }, "rows[0]", false],
    [{ rows: 0 }, "rows", false],
    [{ rows: [] }, "", false],
    [{ rows: [] }, ".rows", false],
    [{ rows: [] }, "[0]", false],
    ["text", "rows", false],
    [[], "length", false],
    [[], "0", true],
  ])("%j with %j", (document, path, expected) => {
    expect(isEmptyRoot(document, path)).toBe(expected);
  });
});
