import type { FakeHost } from "./fake-host";
import type {
  Alert,
  Connection,
  Entry,
  FetchLogItem,
  KpiDefinition,
  Project,
} from "../store/types";

// A small workspace for the export and import tests, written as earlier page lives left it.

export const ENTRIES = "zelvanor/entries";
const at = (day: string, hhmm: string) => `${day}T${hhmm}:00.000Z`;

export const projects: Project[] = [
  {
    id: "p1",
    name: "Growth, EU",
    description: "",
    status: "active",
    createdAt: at("2025-01-01", "08:00"),
  },
];

export const revenue: KpiDefinition = {
  id: "k1",
  projectId: "p1",
  name: "Revenue, net",
  unit: "€",
  target: 1000,
  direction: "up",
  period: "month",
  metricKind: "cumulative",
  source: "bash",
  command: "echo 5",
  cronSchedule: "0 9 * * *",
  commandApprovedHash: "ab".repeat(32),
  commandApprovedAt: at("2025-01-02", "08:00"),
  createdAt: at("2025-01-01", "09:00"),
};

/** Stored before sources and periods existed: read back as "manual" and "year". */
export const legacyKpi = {
  id: "k2",
  projectId: null,
  name: 'Say "hi"\nthen go',
  unit: "",
  target: 3,
  direction: "down",
  metricKind: "snapshot",
  createdAt: at("2025-01-01", "10:00"),
};

export const orphanKpi: KpiDefinition = {
  id: "k3",
  projectId: "gone",
  name: "Signups",
  unit: "",
  target: 50,
  direction: "up",
  period: "year",
  metricKind: "cumulative",
  source: "manual",
  createdAt: at("2025-01-01", "11:00"),
};

/** Day, file name and record of each entry file; k1's two values are stored newest first. */
export const entryFiles: [string, string, Entry][] = [
  [
    "2025-03-01",
    "k1_1740823200000_1",
    { kpiId: "k1", value: 5, createdAt: at("2025-03-01", "10:00") },
  ],
  [
    "2025-03-01",
    "k1_1740819600000_2",
    { kpiId: "k1", value: 1234.5, createdAt: at("2025-03-01", "09:00") },
  ],
  [
    "2025-03-02",
    "k2_1740906000000_3",
    { kpiId: "k2", value: 1e21, createdAt: at("2025-03-02", "09:00") },
  ],
  [
    "2025-03-02",
    "k3_1740909600000_4",
    { kpiId: "k3", value: 1.5e-7, createdAt: at("2025-03-02", "10:00") },
  ],
  [
    "2025-03-02",
    "deleted_1740913200000_5",
    { kpiId: "deleted", value: -12, createdAt: at("2025-03-02", "11:00") },
  ],
];

export const alerts: Alert[] = [
  {
    id: "a1",
    kpiId: "k1",
    kpiName: "Revenue, net",
    previousStatus: "on-track",
    newStatus: "at-risk",
    value: 5,
    timestamp: at("2025-03-01", "10:00"),
    dismissed: false,
  },
];

export const fetchLog: FetchLogItem[] = [
  {
    id: "f1",
    kpiId: "k1",
    kpiName: "Revenue, net",
    source: "bash",
    success: true,
    value: 5,
    stdout: "5\n",
    durationMs: 12,
    timestamp: at("2025-03-01", "10:00"),
  },
];

export const connections: Connection[] = [
  {
    id: "c1",
    name: "Shop",
    connectorId: "stripe",
    createdAt: at("2025-01-01", "12:00"),
    parameters: { account: "acct_1" },
    credentialRef: "connection.c1",
    lastValidatedAt: at("2025-01-03", "12:00"),
  },
];

export const SECRET = '{"type":"bearer-token","token":"sk_live_secret"}';

export function seedWorkspace(host: FakeHost): void {
  host.writeJson("zelvanor/config.json", {
    firstLaunchAt: at("2025-01-01", "00:00"),
    autoExportFormat: "csv",
  });
  host.writeJson("zelvanor/projects.json", projects);
  host.writeJson("zelvanor/kpi-definitions.json", [revenue, legacyKpi, orphanKpi]);
  for (const [day, name, entry] of entryFiles) {
    host.writeJson(`${ENTRIES}/${day}_${name}.json`, entry);
  }
  host.writeJson("zelvanor/alerts.json", alerts);
  host.writeJson("zelvanor/fetch-log.json", fetchLog);
  host.writeJson("zelvanor/reminder-settings.json", {
    enabled: true,
    time: "09:00",
    onlyIfMissing: true,
  });
  host.writeJson("zelvanor/connections.json", connections);
  host.keychain.set("connection.c1", SECRET);
}
