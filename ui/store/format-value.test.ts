import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { initI18n, setLanguage } from "../i18n/i18n";
import { formatExact, formatPercent, formatPeriodSuffix, formatValue } from "./format-value";

beforeAll(() => initI18n("en"));
afterEach(() => setLanguage("en"));

async function inBoth<T>(read: () => T): Promise<[T, T]> {
  await setLanguage("en");
  const english = read();
  await setLanguage("de");
  return [english, read()];
}

describe("formatValue", () => {
  it.each([
    [1234.5, "%", "1,234.5", "1.234,5"],
    [12.345, "%", "12.3", "12,3"],
    [12, "%", "12", "12"],
    [4.25, "stars", "4.3", "4,3"],
    [1.25, "k", "1.3", "1,3"],
    [3.14159, "GB/h", "3.1", "3,1"],
    [2.5, "count", "3", "3"],
    [-2.5, "count", "-3", "-3"],
    [1234.4, "ms", "1,234", "1.234"],
    [7.5, "$/day", "8", "8"],
    [999.996, "EUR", "1,000.00", "1.000,00"],
    [1000.4, "EUR", "1,000", "1.000"],
    [-999.5, "USD", "-999.50", "-999,50"],
    [5, "€", "5.00", "5,00"],
    [5, "$", "5.00", "5,00"],
    [1234.567, "", "1,234.57", "1.234,57"],
    [1234.567, undefined, "1,234.57", "1.234,57"],
    [1234.567, "eur", "1,234.57", "1.234,57"],
    [1234.567, "% ", "1,234.57", "1.234,57"],
    [0.125, "kg", "0.13", "0,13"],
    [1234567, "users", "1,234,567", "1.234.567"],
  ])("%d in unit %j reads %s in English and %s in German", async (value, unit, en, de) => {
    expect(await inBoth(() => formatValue(value, unit))).toEqual([en, de]);
  });
});

describe("formatExact", () => {
  it.each<[unknown, string, string]>([
    [1234.56, "1,234.56", "1.234,56"],
    [70.67, "70.67", "70,67"],
    [0.1 + 0.2, "0.30000000000000004", "0,30000000000000004"],
    [100.00001, "100.00001", "100,00001"],
    [-1234567.891, "-1,234,567.891", "-1.234.567,891"],
    [1.5e-7, "0.00000015", "0,00000015"],
    [1e21, "1,000,000,000,000,000,000,000", "1.000.000.000.000.000.000.000"],
    [42, "42", "42"],
    [-0, "0", "0"],
    [Number.NaN, "—", "—"],
    [Number.POSITIVE_INFINITY, "—", "—"],
    ["12", "—", "—"],
    [null, "—", "—"],
  ])("%s reads %s in English and %s in German", async (value, en, de) => {
    expect(await inBoth(() => formatExact(value))).toEqual([en, de]);
  });
});

describe("formatPercent", () => {
  it.each([
    [12.5, 1, "12.5%", "12,5%"],
    [-25, 1, "-25.0%", "-25,0%"],
    [0, 1, "0.0%", "0,0%"],
    [0.05, 1, "0.1%", "0,1%"],
    [1234, 0, "1,234%", "1.234%"],
    [7, 0, "7%", "7%"],
  ])("%d with %d digits reads %s in English and %s in German", async (value, digits, en, de) => {
    expect(await inBoth(() => formatPercent(value, digits))).toEqual([en, de]);
  });
});

describe("formatPeriodSuffix", () => {
  it.each([
    ["month", undefined, undefined, "/mo", "/Monat"],
    ["quarter", undefined, undefined, "/qtr", "/Quartal"],
    ["year", undefined, undefined, "/yr", "/Jahr"],
    [undefined, undefined, undefined, "/yr", "/Jahr"],
    ["custom", "2026-01-15", undefined, "/yr", "/Jahr"],
    ["custom", "2026-01-15", "2026-11-30", "Jan 15 – Nov 30", "15. Jan. – 30. Nov."],
    ["custom", "someday", "soon", "someday – soon", "someday – soon"],
  ])("%s %s %s", async (period, start, end, en, de) => {
    expect(await inBoth(() => formatPeriodSuffix(period, start, end))).toEqual([en, de]);
  });
});
