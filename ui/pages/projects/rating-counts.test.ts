import { describe, expect, it } from "vitest";
import { enrichedKpi } from "../../testing/enriched-kpi";
import { ratingBar, ratingCounts } from "./rating-counts";

const rated = (status: "on-track" | "at-risk" | "off-track" | "broken", value: number | null) =>
  enrichedKpi(`${status}-${value}`, { status, currentValue: value });

describe("project ratings", () => {
  it.each([
    [
      "one of each and one without a value",
      [rated("on-track", 1), rated("at-risk", 1), rated("off-track", 1), rated("off-track", null)],
      { kpiCount: 4, onTrack: 1, atRisk: 1, offTrack: 1 },
      { onTrack: 25, atRisk: 25, offTrack: 50 },
    ],
    [
      "two without a value",
      [rated("off-track", null), rated("off-track", null)],
      { kpiCount: 2, onTrack: 0, atRisk: 0, offTrack: 0 },
      { onTrack: 0, atRisk: 0, offTrack: 0 },
    ],
    [
      "a broken one beside an on-track one",
      [rated("on-track", 5), rated("broken", null)],
      { kpiCount: 2, onTrack: 1, atRisk: 0, offTrack: 0 },
      { onTrack: 50, atRisk: 0, offTrack: 0 },
    ],
    [
      "no KPIs",
      [],
      { kpiCount: 0, onTrack: 0, atRisk: 0, offTrack: 0 },
      { onTrack: 0, atRisk: 0, offTrack: 0 },
    ],
  ])("with %s", (_, kpis, counts, bar) => {
    expect(ratingCounts(kpis)).toEqual(counts);
    expect(ratingBar(counts)).toEqual(bar);
  });
});
