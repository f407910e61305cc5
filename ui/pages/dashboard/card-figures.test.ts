import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import type { HistoryPoint, KpiDirection, MetricKind } from "../../store/types";
import { cardFigures, type CardKpi } from "./card-figures";

function card(fields: Partial<CardKpi>): CardKpi {
  return {
    target: 100,
    direction: "up",
    period: "month",
    metricKind: "snapshot",
    currentValue: null,
    history: [],
    ...fields,
  };
}

const withValue = (
  value: number,
  direction: KpiDirection = "up",
  metricKind: MetricKind = "snapshot",
) => card({ currentValue: value, direction, metricKind, history: [{ date: "2026-03-10", value }] });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 15, 12));
});
afterEach(() => vi.useRealTimers());

describe("gap chip", () => {
  it.each<[string, CardKpi, object | null]>([
    ["95 of 100, up", withValue(95), { tone: "amber", good: false, text: "-5%" }],
    ["90 of 100, up", withValue(90), { tone: "red", good: false, text: "-10%" }],
    ["100 of 100, up", withValue(100), { tone: "emerald", good: true, text: "+0%" }],
    ["80 of 100, down", withValue(80, "down"), { tone: "emerald", good: true, text: "+20%" }],
    ["negative target", card({ ...withValue(5), target: -10 }), null],
    ["value NaN", card({ ...withValue(1), currentValue: NaN }), null],
    [
      "absurd target",
      card({ ...withValue(1), target: 1e300 }),
      { tone: "red", good: false, text: "-100%" },
    ],
    ["value beyond reckoning", card({ ...withValue(1), currentValue: Infinity }), null],
  ])("%s", (_, kpi, chip) => {
    const figures = cardFigures(kpi);
    expect(figures.gap === null ? null : { ...figures.gap }).toEqual(chip);
  });

  it("has no chip on the first day of a cumulative period, whose ideal is 0", () => {
    vi.setSystemTime(new Date(2026, 2, 1, 12));
    const figures = cardFigures(withValue(5, "up", "cumulative"));
    expect([figures.ideal, figures.gap]).toEqual([0, null]);
  });

  it("marks a KPI without history as no data, without a chip", () => {
    expect(cardFigures(card({}))).toMatchObject({ noData: true, gap: null, week: null });
  });
});

describe("week chip", () => {
  const history = (values: number[], days: string[]): HistoryPoint[] =>
    values.map((value, i) => ({ date: days[i], value }));
  const weekApart = ["2026-03-03", "2026-03-10"];

  it.each<[string, KpiDirection, number[], string[], object | null]>([
    ["90 after 100, up", "up", [100, 90], weekApart, { good: false, rising: false, text: "-10%" }],
    [
      "90 after 100, down",
      "down",
      [100, 90],
      weekApart,
      { good: true, rising: false, text: "-10%" },
    ],
    ["from 0", "up", [0, 5], weekApart, { good: true, rising: true, text: "+0%" }],
    [
      "a fall that rounds to 0",
      "up",
      [1000, 997],
      weekApart,
      { good: false, rising: false, text: "0%" },
    ],
    [
      "a rise that rounds to 0",
      "down",
      [1000, 1003],
      weekApart,
      { good: false, rising: true, text: "+0%" },
    ],
    ["less than a week of history", "up", [1, 2], ["2026-03-05", "2026-03-10"], null],
    ["absurd values", "up", [-1e308, 1e308], weekApart, null],
  ])("%s", (_, direction, values, days, chip) => {
    const kpi = card({ direction, history: history(values, days), currentValue: values[1] });
    const { week } = cardFigures(kpi);
    expect(week === null ? null : { ...week }).toEqual(chip);
  });
});

describe("chips in German", () => {
  const weekApart = [
    { date: "2026-03-03", value: 10 },
    { date: "2026-03-10", value: 133.5 },
  ];
  it.each<[string, CardKpi, "gap" | "week", string]>([
    ["a gap of 1234 %", withValue(1334), "gap", "+1.234%"],
    ["a gap of 5 %", withValue(95), "gap", "-5%"],
    ["a rise of 1235 %", card({ history: weekApart, currentValue: 133.5 }), "week", "+1.235%"],
  ])("%s", async (_, kpi, chip, text) => {
    await initI18n("en");
    await setLanguage("de");
    try {
      expect(cardFigures(kpi)[chip]?.text).toBe(text);
    } finally {
      await setLanguage("en");
    }
  });
});
