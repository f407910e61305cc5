import { describe, expect, it } from "vitest";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { KpiStatus } from "../../store/types";
import { kpi as kpiRecord, project } from "../../testing/workspace-fixtures";
import { buildDashboardGroups, countRatings } from "./dashboard-groups";

function enriched(
  id: string,
  projectId: string | null | undefined,
  status: KpiStatus = "on-track",
  currentValue: number | null = 1,
): EnrichedKpi {
  const base = kpiRecord(id, { projectId: projectId as string | null });
  if (projectId === undefined) delete (base as Partial<typeof base>).projectId;
  return { ...base, status, currentValue, history: [], trend: 0 };
}

const titles = { companyWide: "Company-wide", orphans: "Other" };
const shape = (groups: ReturnType<typeof buildDashboardGroups>) =>
  groups.map((g) => [g.id, g.kpis.map((k) => k.id), g.startIndex, g.addScope]);

describe("buildDashboardGroups", () => {
  it("puts null, absent and empty projects in the company group, then projects in file order, then orphans", () => {
    const kpis = [
      enriched("a", "p2"),
      enriched("b", null),
      enriched("c", "gone"),
      enriched("d", ""),
      enriched("e", undefined),
      enriched("f", "p2"),
    ];
    const groups = buildDashboardGroups(kpis, [project("p2"), project("p1")], titles);
    expect(shape(groups)).toEqual([
      ["company", ["b", "d", "e"], 0, null],
      ["p2", ["a", "f"], 3, "p2"],
      ["p1", [], 5, "p1"],
      ["orphans", ["c"], 5, undefined],
    ]);
    expect(groups.map((g) => g.title)).toEqual(["Company-wide", "p2", "p1", "Other"]);
  });

  it("keeps the empty company group and drops an empty orphans group", () => {
    const groups = buildDashboardGroups([enriched("a", "p1")], [project("p1")], titles);
    expect(shape(groups)).toEqual([
      ["company", [], 0, null],
      ["p1", ["a"], 0, "p1"],
    ]);
  });

  it("runs the card index on across groups: two company KPIs put the project's first at 2", () => {
    const kpis = ["x", "y"].map((id) => enriched(id, null));
    kpis.push(...["p", "q", "r"].map((id) => enriched(id, "p1")));
    const [, projectGroup] = buildDashboardGroups(kpis, [project("p1")], titles);
    expect(projectGroup.startIndex).toBe(2);
  });
});

describe("countRatings", () => {
  it("counts off track only with a value; no value and broken only in the total", () => {
    const counts = countRatings([
      enriched("a", null, "on-track"),
      enriched("b", null, "at-risk"),
      enriched("c", null, "off-track", 3),
      enriched("d", null, "off-track", null),
      enriched("e", null, "broken", null),
    ]);
    expect(counts).toEqual({ total: 5, onTrack: 1, atRisk: 1, offTrack: 1 });
  });
});
