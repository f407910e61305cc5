import { describe, expect, it } from "vitest";
import { labelWidth, VALUE_AXIS_WIDTH, valueAxis } from "./value-axis";

const MILLION = 1_000_000;
const steps = (step: number, count: number) => Array.from({ length: count }, (_, i) => i * step);

describe("value axis labels", () => {
  it.each([
    ["en", steps(20_000, 7), ["0", "20,000", "40,000", "60,000", "80,000", "100,000", "120,000"]],
    ["de", steps(20_000, 7), ["0", "20.000", "40.000", "60.000", "80.000", "100.000", "120.000"]],
    ["en", [0, 0.25, 0.5, 0.75], ["0", "0.25", "0.5", "0.75"]],
    ["de", [0, 0.25, 0.5, 0.75], ["0", "0,25", "0,5", "0,75"]],
    ["en", [-5 * MILLION, 0, 5 * MILLION], ["-5M", "0", "5M"]],
    ["en", steps(2 * MILLION, 9), ["0", "2M", "4M", "6M", "8M", "10M", "12M", "14M", "16M"]],
    ["de", steps(5 * MILLION, 5), ["0", "5 Mio.", "10 Mio.", "15 Mio.", "20 Mio."]],
    ["en", steps(0.5 * MILLION, 6), ["0", "500K", "1M", "1.5M", "2M", "2.5M"]],
    ["de", steps(0.5 * MILLION, 3), ["0", "500.000", "1 Mio."]],
    ["de", steps(0.4 * 10 ** 9, 4), ["0", "400 Mio.", "800 Mio.", "1,2 Mrd."]],
  ])("in %s, marks %j read %j, each whole on the axis", (locale, ticks, labels) => {
    const axis = valueAxis(ticks, locale);
    expect(axis.labels.map((label) => label.replace(/\s/g, " "))).toEqual(labels);
    for (const label of axis.labels) expect(labelWidth(label) + 12).toBeLessThanOrEqual(axis.width);
  });

  it.each([
    // "12,5 Mio." is longer than the usual width allows: the axis grows.
    ["de", [0, 12.5 * MILLION], "12,5 Mio."],
    // The compact form would read 1M twice: the plain labels stay, on a wider axis.
    ["en", [MILLION, MILLION + 1], "1,000,001"],
  ])("in %s grows for %j to fit %s", (locale, ticks, longest) => {
    const axis = valueAxis(ticks, locale);
    expect(axis.labels.map((label) => label.replace(/\s/g, " "))).toContain(longest);
    expect(axis.width).toBeGreaterThan(VALUE_AXIS_WIDTH);
    expect(axis.width).toBeGreaterThanOrEqual(labelWidth(longest) + 12);
  });

  it("keeps the usual width where every label fits", () => {
    expect(valueAxis(steps(20_000, 7), "en").width).toBe(VALUE_AXIS_WIDTH);
    expect(valueAxis(steps(5 * MILLION, 5), "de").width).toBe(VALUE_AXIS_WIDTH);
  });

  it.each([
    // Measured in the window at 10 px: "6000000" 42 px, "16000000" 46, "1.000.000" 45.5.
    ["6000000", 42],
    ["16000000", 46],
    ["1.000.000", 45.5],
    ["16 Mio.", 33],
    ["12,5 Mio.", 42],
  ])("takes %s as at least its measured %d px", (label, measured) => {
    expect(labelWidth(label)).toBeGreaterThanOrEqual(measured);
  });
});
