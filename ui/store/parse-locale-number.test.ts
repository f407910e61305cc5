import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { initI18n, setLanguage } from "../i18n/i18n";
import { parseLocaleNumber } from "./parse-locale-number";

beforeAll(() => initI18n("en"));
afterAll(() => setLanguage("en"));

describe("parseLocaleNumber", () => {
  it.each([
    // typed, German, English
    ["1.234", 1234, 1.234],
    ["1,234", 1.234, 1234],
    ["1,5", 1.5, 1.5],
    ["1.5", 1.5, 1.5],
    ["12,5", 12.5, 12.5],
    ["1,2345", 1.2345, 1.2345],
    ["0.500", 0.5, 0.5],
    ["0,123", 0.123, 0.123],
    ["-1.234,5", -1234.5, -1234.5],
    ["1,234.56", 1234.56, 1234.56],
    ["+1.234", 1234, 1.234],
    ["-1,234", -1.234, -1234],
    ["1234.567", 1234.567, 1234.567],
    ["1,234,567", 1234567, 1234567],
    ["1.234.567", 1234567, 1234567],
    ["1.234.567,8", 1234567.8, 1234567.8],
    ["1,2,3.4", 123.4, 123.4],
    // spaces of any kind group digits
    ["1 234", 1234, 1234],
    ["1\u00a0234,5", 1234.5, 1234.5],
    ["1\u202f234\u202f567", 1234567, 1234567],
    ["\t12,5\n", 12.5, 12.5],
    // the platform's reading of what is left
    ["5.", 5, 5],
    [".5", 0.5, 0.5],
    ["1e3", 1000, 1000],
    ["-2.5E-1", -0.25, -0.25],
    ["0x1F", 31, 31],
    ["0b101", 5, 5],
    ["-0x1F", NaN, NaN],
    ["", NaN, NaN],
    ["   ", NaN, NaN],
    ["\u00a0\u202f", NaN, NaN],
    ["abc", NaN, NaN],
    ["12abc", NaN, NaN],
    [".", NaN, NaN],
    // separators without a digit, and words the platform would read as a number
    [",,", NaN, NaN],
    ["..", NaN, NaN],
    ["...", NaN, NaN],
    ["-,", NaN, NaN],
    ["Infinity", NaN, NaN],
    ["-Infinity", NaN, NaN],
    ["1,2.3,4", NaN, NaN],
  ])("%j reads %d in German and %d in English", (typed, german, english) => {
    expect(parseLocaleNumber(typed, "de")).toBe(german);
    expect(parseLocaleNumber(typed, "en")).toBe(english);
  });

  it.each([
    ["de-AT", 1234],
    ["fr", 1.234],
  ])("takes any code beginning with de as German (%s)", (language, value) => {
    expect(parseLocaleNumber("1.234", language)).toBe(value);
  });

  it("defaults to the interface language", async () => {
    await setLanguage("de");
    expect(parseLocaleNumber("1.234")).toBe(1234);
    await setLanguage("en");
    expect(parseLocaleNumber("1.234")).toBe(1.234);
  });
});
