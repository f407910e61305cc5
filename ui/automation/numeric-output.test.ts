import { describe, expect, it } from "vitest";
import { parseNumericOutput } from "./numeric-output";

describe("parseNumericOutput", () => {
  it.each([
    ["42", 42],
    ["  42\n", 42],
    ["\t-3.5\r\n", -3.5],
    ["+7", 7],
    [".5", 0.5],
    ["5.", 5],
    ["1e3", 1000],
    ["2.5E-2", 0.025],
    ["0x1F", 31],
    ["0o17", 15],
    ["0b101", 5],
    ["\u00a012\u2003", 12],
    ["0.1234567890123456789", 0.12345678901234568],
  ])("%j gives %d", (text, value) => {
    expect(parseNumericOutput(text)).toBe(value);
  });

  it.each([
    "",
    "   \n",
    ".",
    "e5",
    "1,5",
    "1,000",
    "42 ms",
    "42%",
    "1 2",
    "4 2",
    "-0x10",
    "0x",
    "0b102",
    "1e400",
    "Infinity",
    "NaN",
    "12\n13",
  ])("%j is not a number", (text) => {
    expect(parseNumericOutput(text)).toBeUndefined();
  });
});
