import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import {
  alerts,
  connections,
  entryFiles,
  fetchLog,
  legacyKpi,
  orphanKpi,
  projects,
  revenue,
  SECRET,
  seedWorkspace,
} from "../testing/export-workspace";

let host: FakeHost;
let exporter: typeof import("./export");

const NOW = "2025-03-05T12:00:00.000Z";
const entryOf = (kpiId: string) => {
  const found = entryFiles.filter(([, , e]) => e.kpiId === kpiId).map(([, , e]) => e);
  return found.sort((a, b) => (a.createdAt < b.createdAt ? -1 : 1));
};

beforeEach(async () => {
  ({ host, page: exporter } = await freshPage(() => import("./export")));
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(NOW));
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("buildJsonExport", () => {
  it("writes the whole workspace, keys in order, two-space indented, without secrets", async () => {
    seedWorkspace(host);
    const text = await exporter.buildJsonExport();

    const expected = {
      exportedAt: NOW,
      version: 1,
      projects,
      // Records as the reader gives them: the legacy one gains its defaults at the end.
      kpiDefinitions: [revenue, { ...legacyKpi, source: "manual", period: "year" }, orphanKpi],
      entriesByDate: {
        "2025-03-01": entryOf("k1"),
        "2025-03-02": [...entryOf("k2"), ...entryOf("k3"), ...entryOf("deleted")],
      },
      alerts,
      fetchLog,
      connections,
    };
    expect(text).toBe(JSON.stringify(expected, null, 2));
    expect(text.startsWith('{\n  "exportedAt": "2025-03-05T12:00:00.000Z",\n  "version": 1,')).toBe(
      true,
    );
    expect(text).not.toContain("sk_live_secret");
    expect(text).not.toContain("reminder");
    expect(text).not.toContain("autoExportFormat");
    expect(host.keychain.get("connection.c1")).toBe(SECRET);
  });

  it("exports an empty workspace as empty lists and an empty day map", async () => {
    expect(JSON.parse(await exporter.buildJsonExport())).toEqual({
      exportedAt: NOW,
      version: 1,
      projects: [],
      kpiDefinitions: [],
      entriesByDate: {},
      alerts: [],
      fetchLog: [],
      connections: [],
    });
  });
});

describe("buildCsvExport", () => {
  it("lists every entry by day, oldest first, with names, quoting and shortest numbers", async () => {
    seedWorkspace(host);
    expect(await exporter.buildCsvExport()).toBe(
      "\uFEFFkpiId,kpiName,projectName,date,value,createdAt\r\n" +
        'k1,"Revenue, net","Growth, EU",2025-03-01,1234.5,2025-03-01T09:00:00.000Z\r\n' +
        'k1,"Revenue, net","Growth, EU",2025-03-01,5,2025-03-01T10:00:00.000Z\r\n' +
        'k2,"Say ""hi""\nthen go",,2025-03-02,1e+21,2025-03-02T09:00:00.000Z\r\n' +
        // k3's project no longer exists; "deleted" has no KPI at all.
        "k3,Signups,,2025-03-02,1.5e-7,2025-03-02T10:00:00.000Z\r\n" +
        "deleted,,,2025-03-02,-12,2025-03-02T11:00:00.000Z",
    );
  });

  it("is the byte-order mark and the header alone for an empty workspace", async () => {
    expect(await exporter.buildCsvExport()).toBe(
      "\uFEFFkpiId,kpiName,projectName,date,value,createdAt",
    );
  });

  it.each([
    ["plain", "plain"],
    ["", ""],
    ["Revenue, net", '"Revenue, net"'],
    ['say "hi"', '"say ""hi"""'],
    ["two\nlines", '"two\nlines"'],
    ["carriage\rreturn", '"carriage\rreturn"'],
    ["it's; fine", "it's; fine"],
  ])("csvField(%j) is %j", (text, field) => {
    expect(exporter.csvField(text)).toBe(field);
  });
});

describe("file names", () => {
  it("take today's local date", () => {
    vi.setSystemTime(new Date(2025, 11, 31, 23, 59, 59));
    const key = exporter.exportDateStamp();
    expect(key).toBe("2025-12-31");
    expect(exporter.jsonExportFileName(key)).toBe("zelvanor-export-2025-12-31.json");
    expect(exporter.csvExportFileName(key)).toBe("zelvanor-entries-2025-12-31.csv");
  });
});
