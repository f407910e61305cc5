import { describe, expect, it } from "vitest";
import { defaultFirstKpi, isFirstKpiComplete } from "./first-kpi-draft";

describe("isFirstKpiComplete", () => {
  it.each([
    ["", false],
    [" ", false],
    ["0", false],
    ["-1", false],
    ["abc", false],
    ["Infinity", false],
    ["1e3", true],
    // Read as the number the KPI gets: 16.
    ["0x10", true],
    [" 12.5 ", true],
  ])("target %j: %s", (target, complete) => {
    expect(isFirstKpiComplete({ ...defaultFirstKpi(), name: "Revenue", target })).toBe(complete);
  });

  it.each(["", "   "])("needs a name other than %j", (name) => {
    expect(isFirstKpiComplete({ ...defaultFirstKpi(), name, target: "10" })).toBe(false);
  });
});
