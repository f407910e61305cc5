import { describe, expect, it } from "vitest";
import { project } from "../../testing/workspace-fixtures";
import { defaultEntryScope, kpisInScope, scopeOptions } from "./entry-scope";

const k = (id: string, projectId: string | null) => ({ id, projectId });

describe("entry scope", () => {
  it.each([
    ["no KPI", [], "company"],
    ["a company-wide KPI anywhere", [k("a", "p2"), k("b", null)], "company"],
    ["only project KPIs", [k("a", "p2"), k("b", "p1")], "p2"],
  ])("with %s starts at %s", (_, kpis, scope) => {
    expect(defaultEntryScope(kpis)).toBe(scope);
  });

  it("counts every scope and lists its KPIs in list order", () => {
    const kpis = [k("a", "p1"), k("b", null), k("c", "p1"), k("d", "gone")];
    const options = scopeOptions(kpis, [project("p1"), project("p2")]);
    expect(options.map((o) => [o.value, o.count])).toEqual([
      ["all", 4],
      ["company", 1],
      ["p1", 2],
      ["p2", 0],
    ]);
    expect(kpisInScope(kpis, "p1").map((kpi) => kpi.id)).toEqual(["a", "c"]);
    expect(kpisInScope(kpis, "all").map((kpi) => kpi.id)).toEqual(["a", "b", "c", "d"]);
  });
});
