import { describe, expect, it } from "vitest";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { KpiStatus } from "../../store/types";
import { kpi as kpiRecord, project } from "../../testing/workspace-fixtures";
import { buildDashboardGroups, countRatings, firstScreenCards } from "./dashboard-groups";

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

describe("firstScreenCards", () => {
  // Groups of these sizes, ids g0, g1, ...
  const groupsOf = (...sizes: number[]) =>
    buildDashboardGroups(
      sizes.flatMap((size, g) =>
        Array.from({ length: size }, (_, i) => enriched(`k${g}-${i}`, `g${g}`)),
      ),
      sizes.map((_, g) => project(`g${g}`)),
      titles,
    ).slice(1);

  it.each([
    [
      "a budget inside the first group cuts it and renders no later group",
      [10, 10],
      [],
      6,
      [6, null],
    ],
    ["a budget that ends with a group renders none after it", [4, 10], [], 4, [4, null]],
    ["a budget beyond all groups renders every card", [3, 2], [], 12, [3, 2]],
    ["empty groups cost nothing", [0, 3, 0, 5], [], 5, [0, 3, 0, 2]],
    [
      "a collapsed group's cards wait, the next groups fill the budget",
      [5, 5, 5],
      ["g0"],
      6,
      [0, 5, 1],
    ],
    ["all groups collapsed: every header, no card", [5, 5], ["g0", "g1"], 6, [0, 0]],
  ])("%s", (_, sizes, collapsed, budget, expected) => {
    expect(firstScreenCards(groupsOf(...sizes), new Set(collapsed), budget)).toEqual(expected);
  });
});
