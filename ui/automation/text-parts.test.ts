import { describe, expect, it } from "vitest";
import { PART_CHARS, textPart } from "./text-parts";

describe("textPart", () => {
  const text = "x".repeat(PART_CHARS * 2 + 10);
  it.each([
    ["the first", 0, { index: 0, start: 0, end: PART_CHARS, count: 3 }],
    ["the last", 2, { index: 2, start: PART_CHARS * 2, end: text.length, count: 3 }],
    [
      "the last for an index beyond it",
      99,
      { index: 2, start: PART_CHARS * 2, end: text.length, count: 3 },
    ],
    ["the first for a negative index", -1, { index: 0, start: 0, end: PART_CHARS, count: 3 }],
  ])("gives %s part", (_, index, part) => {
    expect(textPart(text, index)).toEqual(part);
  });

  it("is one part for a short or empty text", () => {
    expect(textPart("abc", 0)).toEqual({ index: 0, start: 0, end: 3, count: 1 });
    expect(textPart("", 0)).toEqual({ index: 0, start: 0, end: 0, count: 1 });
  });
});
