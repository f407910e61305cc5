import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi, project, writeValue } from "../../testing/workspace-fixtures";
import type { KpiDefinition } from "../../store/types";
import type { HintContext } from "./hint";
import { chooseHint, daysSince } from "./pick-hint";

const manual = (n: number, fields: Partial<KpiDefinition> = {}) =>
  Array.from({ length: n }, (_, i) => kpi(`k${i}`, { projectId: "p", ...fields }));

function context(fields: Partial<HintContext>): HintContext {
  return {
    config: {},
    kpis: [],
    projects: [project("p")],
    daysWithEntries: 0,
    isMacOS: false,
    supportsAutomation: true,
    launchAtLoginEnabled: true,
    reminderEnabled: true,
    daysSinceFirstLaunch: 0,
    ...fields,
  };
}

describe("chooseHint", () => {
  it.each<[string, Partial<HintContext>, string | null]>([
    ["nothing applies", {}, null],
    [
      "three company-wide KPIs in every form and no project",
      {
        kpis: [kpi("a"), kpi("b", { projectId: "" }), kpi("c", { projectId: undefined })],
        projects: [],
      },
      "discover-projects",
    ],
    ["the same with one empty project", { kpis: manual(3, { projectId: null }) }, null],
    ["five manual KPIs", { kpis: manual(5) }, "discover-auto-kpis"],
    ["five manual KPIs without automation", { kpis: manual(5), supportsAutomation: false }, null],
    ["five manual and one automatic", { kpis: [...manual(5), kpi("x", { source: "http" })] }, null],
    [
      "the projects hint dismissed: the next row",
      {
        kpis: manual(5, { projectId: null }),
        projects: [],
        config: { dismissedHints: ["discover-projects"] },
      },
      "discover-auto-kpis",
    ],
    [
      "two days in: no time-based hint",
      {
        daysSinceFirstLaunch: 2,
        daysWithEntries: 5,
        reminderEnabled: false,
        launchAtLoginEnabled: false,
      },
      null,
    ],
    [
      "day three, reminders off",
      { daysSinceFirstLaunch: 3, daysWithEntries: 3, reminderEnabled: false },
      "enable-reminder",
    ],
    [
      "day three, too few entry days",
      { daysSinceFirstLaunch: 3, daysWithEntries: 2, reminderEnabled: false },
      null,
    ],
    [
      "day three, launch at login off",
      { daysSinceFirstLaunch: 3, launchAtLoginEnabled: false },
      "enable-launch-at-login",
    ],
    [
      "launch at login off without automation",
      { daysSinceFirstLaunch: 3, launchAtLoginEnabled: false, supportsAutomation: false },
      null,
    ],
    [
      "a week on macOS without a data folder",
      { daysSinceFirstLaunch: 7, isMacOS: true },
      "try-icloud-sync",
    ],
    ["a week on Linux", { daysSinceFirstLaunch: 7 }, null],
    [
      "a week on macOS with a data folder",
      { daysSinceFirstLaunch: 7, isMacOS: true, config: { dataDirectory: "/x" } },
      null,
    ],
    [
      "an unreadable first launch",
      {
        daysSinceFirstLaunch: NaN,
        isMacOS: true,
        reminderEnabled: false,
        launchAtLoginEnabled: false,
        daysWithEntries: 9,
      },
      null,
    ],
    [
      "a rule that throws counts as not holding",
      {
        kpis: null as unknown as KpiDefinition[],
        daysSinceFirstLaunch: 3,
        launchAtLoginEnabled: false,
      },
      "enable-launch-at-login",
    ],
  ])("%s → %s", (_, fields, id) => {
    expect(chooseHint(context(fields))?.id ?? null).toBe(id);
  });

  it.each<[string | undefined, number]>([
    [undefined, 0],
    ["2026-03-01T12:00:00.000Z", 2],
    ["2026-03-05T12:00:00.000Z", 0],
  ])("counts whole days since the first launch %s: %i", (first, days) => {
    expect(daysSince(first, Date.parse("2026-03-04T11:00:00.000Z"))).toBe(days);
  });
});

describe("pickHint and dismissHint", () => {
  const load = async () => await import("./pick-hint");
  let host: FakeHost;
  let page: Awaited<ReturnType<typeof load>>;
  const renames = () =>
    host
      .callsOf("plugin:fs|replace_text_file_if")
      .filter((a) => String(a.path).endsWith("config.json"));

  beforeEach(async () => {
    ({ host, page } = await freshPage(load));
    host.writeJson("zelvanor/config.json", {
      firstLaunchAt: "2020-01-01T00:00:00.000Z",
      dismissedHints: ["enable-launch-at-login"],
    });
    host.writeJson("zelvanor/kpi-definitions.json", manual(3, { projectId: null }));
    for (const day of ["2026-01-01", "2026-01-02"]) writeValue(host, day, "k0", 1);
    writeValue(host, "2026-01-02", "k1", 1);
  });
  afterEach(() => host.clearFaults());

  it("hands out one hint per page life and counts days, not entries", async () => {
    expect((await page.pickHint())?.id).toBe("discover-projects");
    expect(await page.pickHint()).toBeNull();
    expect((await page.buildHintContext()).daysWithEntries).toBe(2);
  });

  it("takes the context gathered at the start once, and gathers afresh after a write", async () => {
    const definitionReads = () =>
      host
        .callsOf("plugin:fs|read_text_file")
        .filter((a) => String(a.path).endsWith("kpi-definitions.json")).length;
    page.gatherHintAhead();
    // Gathered at the start with three KPIs outside any project; the dashboard picks later.
    await vi.waitFor(() => expect(definitionReads()).toBe(1));
    host.writeJson("zelvanor/kpi-definitions.json", []);
    expect((await page.pickHint())?.id).toBe("discover-projects");
    expect(definitionReads()).toBe(1);

    // Gathered with no KPIs, then the page writes: the pick gathers again and sees the three.
    const next = await freshPage(load, host);
    next.page.gatherHintAhead();
    await vi.waitFor(() => expect(definitionReads()).toBe(2));
    host.writeJson("zelvanor/kpi-definitions.json", manual(3, { projectId: null }));
    await next.page.dismissHint("no-such-hint");
    expect((await next.page.pickHint())?.id).toBe("discover-projects");
  });

  it("records a dismissal once and keeps it across page lives", async () => {
    await page.dismissHint("discover-projects");
    await page.dismissHint("discover-projects");
    expect(renames()).toHaveLength(1);
    expect(host.readJson("zelvanor/config.json")).toMatchObject({
      dismissedHints: ["enable-launch-at-login", "discover-projects"],
    });
    const next = await freshPage(load, host);
    // Linux: no launch-at-login or iCloud hint; the reminder needs three entry days.
    expect(await next.page.pickHint()).toBeNull();
  });
});
