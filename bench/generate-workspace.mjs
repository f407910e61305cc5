// Writes a large workspace for the load benchmark: 100 KPIs in 10 projects, one value per
// KPI per day for two years up to today, some days with several values.
//   node bench/generate-workspace.mjs <data root>   (e.g. <app data>/zelvanor)
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const PROJECTS = 10;
const KPIS_PER_PROJECT = 10;
const DAYS = 730;
const PERIODS = ["year", "quarter", "month", "custom"];
const UNITS = ["EUR", "%", "count", "ms", ""];

/** Small seeded generator, so every run writes the same workspace. */
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pad = (n, width = 2) => String(n).padStart(width, "0");
const dayKey = (d) => `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

function idOf(prefix, n) {
  return `${prefix}${pad(n, 10 - prefix.length)}`;
}

/** A name padded to `length` characters (0: left as it is). */
function padded(name, length) {
  return length > name.length ? `${name} ${"·".repeat(length - name.length - 1)}` : name;
}

/**
 * `kpisPerProject` and `nameLength` (of project and KPI names) let the import-limits benchmark
 * build the largest workspace one import may bring in.
 */
export function generateWorkspace(
  root,
  { days = DAYS, projects = PROJECTS, kpisPerProject = KPIS_PER_PROJECT, nameLength = 0 } = {},
) {
  const rand = random(8);
  const entries = join(root, "entries");
  mkdirSync(entries, { recursive: true });
  const created = "2024-01-01T08:00:00.000Z";
  const projectList = Array.from({ length: projects }, (_, p) => ({
    id: idOf("proj", p),
    name: padded(`Project ${p + 1}`, nameLength),
    description: "",
    status: "active",
    createdAt: created,
  }));
  const today = new Date();
  const year = today.getFullYear();
  const kpis = [];
  for (const [p, project] of projectList.entries()) {
    for (let k = 0; k < kpisPerProject; k++) {
      const n = p * kpisPerProject + k;
      const period = PERIODS[n % PERIODS.length];
      kpis.push({
        id: idOf("kpi", n),
        projectId: project.id,
        name: padded(`KPI ${n + 1}`, nameLength),
        unit: UNITS[n % UNITS.length],
        target: 1000 + 100 * n,
        direction: n % 3 === 0 ? "down" : "up",
        period,
        ...(period === "custom"
          ? { periodStart: `${year}-01-15`, periodEnd: `${year}-11-30` }
          : {}),
        metricKind: n % 2 === 0 ? "cumulative" : "snapshot",
        source: "manual",
        createdAt: created,
      });
    }
  }
  let files = 0;
  for (let back = days - 1; back >= 0; back--) {
    const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - back);
    const key = dayKey(day);
    const stamp = day.getTime() + 12 * 3600 * 1000;
    for (const [n, kpi] of kpis.entries()) {
      // About one KPI-day in twenty gets a correction later that day.
      const count = rand() < 0.05 ? 2 + Math.floor(rand() * 2) : 1;
      for (let c = 0; c < count; c++) {
        const at = stamp + n * 1000 + c * 60_000;
        const entry = {
          kpiId: kpi.id,
          value: Math.round(kpi.target * (0.5 + rand()) * 100) / 100,
          createdAt: new Date(at).toISOString(),
        };
        files += 1;
        writeFileSync(
          join(entries, `${key}_${kpi.id}_${at}_${files}.json`),
          JSON.stringify(entry, null, 2),
        );
      }
    }
  }
  writeFileSync(join(root, "projects.json"), JSON.stringify(projectList, null, 2));
  writeFileSync(join(root, "kpi-definitions.json"), JSON.stringify(kpis, null, 2));
  return { kpis: kpis.length, projects: projectList.length, days, files };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const root = process.argv[2];
  if (!root) {
    console.error("usage: node bench/generate-workspace.mjs <data root>");
    process.exit(2);
  }
  console.log(generateWorkspace(root));
}
