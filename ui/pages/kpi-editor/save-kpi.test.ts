import { beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi } from "../../testing/workspace-fixtures";
import type { KpiDefinition } from "../../store/types";
import { initialKpiForm, type KpiForm } from "./kpi-form";

const KPIS = "zelvanor/kpi-definitions.json";
const AT = expect.any(String);

let host: FakeHost;
let save: typeof import("./save-kpi");

beforeEach(async () => {
  ({ host, page: save } = await freshPage(() => import("./save-kpi")));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
});

// What the user typed for every source; each case picks a source and only its fields count.
const typed: Partial<KpiForm> = {
  name: " Revenue ",
  unit: "€",
  target: "1,5",
  metricKind: "cumulative",
  command: "echo 1",
  httpUrl: "https://x.test/{{today}}",
  headerRows: [
    { key: " Authorization ", value: "Bearer t" },
    { key: "", value: "dropped" },
  ],
  httpJsonPath: "data.value",
  connectorMetricId: "polar.mrr",
  connectionId: "c1",
  cronSchedule: "0 9 * * *",
};

const goal = {
  projectId: null,
  name: " Revenue ",
  unit: "€",
  target: 1.5,
  direction: "up",
  period: "year",
  metricKind: "cumulative",
};

const storedHttp = kpi("k", {
  source: "http",
  httpUrl: "https://old.test",
  httpHeaders: { A: "1" },
  httpJsonPath: "x",
  cronSchedule: "0 8 * * *",
  commandApprovedHash: "h0",
  commandApprovedAt: "2026-01-02T00:00:00.000Z",
});
const storedBash = kpi("k", {
  source: "bash",
  command: "echo 0",
  cronSchedule: "0 8 * * *",
  commandApprovedHash: "h0",
  commandApprovedAt: "2026-01-02T00:00:00.000Z",
  period: "custom",
  periodStart: "2026-01-01",
  periodEnd: "2026-06-30",
});

// What each source writes besides the goal, from the typed values above.
const schedule = { cronSchedule: "0 9 * * *" };
const approval = { commandApprovedHash: "h", commandApprovedAt: AT };
const written = {
  manual: { ...goal, source: "manual" },
  bash: { ...goal, source: "bash", command: "echo 1" },
  http: {
    ...goal,
    source: "http",
    httpUrl: "https://x.test/{{today}}",
    httpHeaders: { Authorization: "Bearer t" },
    httpJsonPath: "data.value",
  },
  connector: { ...goal, source: "connector", connectorMetricId: "polar.mrr", connectionId: "c1" },
};
const customDates = { period: "custom", periodStart: "2026-03-01", periodEnd: "2026-03-01" };

type Case = [string, KpiDefinition | undefined, Partial<KpiForm>, string | undefined, object];

const cases: Case[] = [
  ["create manual: nothing of the sources", undefined, { source: "manual" }, "h", written.manual],
  [
    "create bash, approved",
    undefined,
    { source: "bash" },
    "h",
    { ...written.bash, ...schedule, ...approval },
  ],
  [
    "create http, unapproved, no schedule",
    undefined,
    { source: "http", cronSchedule: "" },
    undefined,
    written.http,
  ],
  [
    "create connector before anything is chosen",
    undefined,
    { source: "connector", connectorMetricId: "", connectionId: "" },
    "h",
    { ...written.connector, ...schedule, connectorMetricId: "", connectionId: "" },
  ],
  [
    "create custom period in a project",
    undefined,
    { source: "manual", ...customDates, scope: "p1" } as Partial<KpiForm>,
    undefined,
    { ...written.manual, ...customDates, projectId: "p1" },
  ],
  [
    "edit http: clearing the schedule removes it",
    storedHttp,
    { cronSchedule: "" },
    "h",
    { ...written.http, ...approval },
  ],
  [
    "edit http saved unapproved loses its approval",
    storedHttp,
    {},
    undefined,
    { ...written.http, ...schedule },
  ],
  [
    "edit http switched to connector",
    storedHttp,
    { source: "connector" },
    "h",
    { ...written.connector, ...schedule },
  ],
  [
    "edit bash switched to manual and year",
    storedBash,
    { source: "manual", period: "year" },
    "h",
    written.manual,
  ],
  [
    "edit bash stays bash and approved",
    storedBash,
    { period: "year" },
    "h",
    { ...written.bash, ...schedule, ...approval },
  ],
];

describe("saving the editor's form", () => {
  it.each(cases)("%s", async (_, stored, fields, hash, expected) => {
    if (stored) host.writeJson(KPIS, [stored]);
    const form = { ...initialKpiForm(stored, undefined, "de"), ...typed, ...fields };
    await save.writeKpiForm(form, stored, "de", hash);
    const [written] = host.readJson(KPIS) as KpiDefinition[];
    const { id, createdAt, ...rest } = written;
    expect(rest).toEqual(expected);
    if (stored) expect([id, createdAt]).toEqual([stored.id, stored.createdAt]);
  });
});
