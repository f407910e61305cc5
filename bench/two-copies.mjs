// Two copies of the application on one data folder, beside a writer that behaves like a sync
// tool: both copies create projects and KPIs through the store as fast as each is confirmed,
// while the writer adds records of its own to the same list files, either replacing a file
// whole (temporary file and rename) or rewriting it in place (opened with truncation, half
// written, a pause of up to a second, the rest). At the end every confirmed record is looked
// for in the files. Goal: none lost.
//   ZELVANOR_BIN=<build>/src/zelvanor dbus-run-session -- xvfb-run -a \
//     node bench/two-copies.mjs [seconds] [both|replace|in-place|none]
import { fork } from "node:child_process";
import {
  closeSync,
  fstatSync,
  mkdirSync,
  openSync,
  readdirSync,
  readFileSync,
  renameSync,
  statSync,
  writeFileSync,
  writeSync,
} from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  callHook,
  find,
  FRAME,
  launch,
  makeHome,
  useDataFolder,
} from "../tests/e2e/harness.mjs";

const LISTS = { projects: "projects.json", kpis: "kpi-definitions.json" };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the outside writer, in a process of its own

/** Adds one record to a list file the way a sync tool or an editor would; its time window. */
async function outsideWrite(folder, kind, id, inPlace) {
  const path = join(folder, LISTS[kind]);
  const read = Date.now();
  let list;
  try {
    list = JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return null; // missing or mid-write: another turn
  }
  if (!Array.isArray(list)) return null;
  const record =
    kind === "projects"
      ? { id, name: id, description: "", status: "active", createdAt: new Date().toISOString() }
      : { id, name: id, unit: "", target: 1, direction: "up", projectId: null, source: "manual" };
  const text = JSON.stringify([...list, record], null, 2);
  let overtaken = false;
  // Until then a change of the file by the application is lost to this write's older text,
  // as with any sync tool; after it, the application sees the new text (whole, or torn).
  let replacing;
  if (inPlace) {
    const fd = openSync(path, "w");
    replacing = Date.now();
    const half = Math.floor(text.length / 2);
    writeSync(fd, text.slice(0, half));
    await pause(Math.random() * 1000);
    writeSync(fd, text.slice(half));
    // Whether the name still leads to the file written: if not, the rest went nowhere.
    try {
      const here = statSync(path);
      const written = fstatSync(fd);
      overtaken = here.ino !== written.ino || here.dev !== written.dev;
    } catch {
      overtaken = true;
    }
    closeSync(fd);
  } else {
    const temp = `${path}.sync-${process.pid}`;
    writeFileSync(temp, text);
    renameSync(temp, path);
    replacing = Date.now();
  }
  return { kind, id, read, replacing, inPlace, overtaken };
}

async function runWriter(folder, until, mode) {
  const writes = [];
  for (let n = 1; Date.now() < until; n++) {
    const kind = n % 2 ? "projects" : "kpis";
    const inPlace = mode === "in-place" || (mode === "both" && Math.random() < 0.5);
    const done = await outsideWrite(folder, kind, `outside-${n}`, inPlace);
    if (done) writes.push(done);
    await pause(200 + Math.random() * 800);
  }
  process.send(writes);
}

if (process.argv[2] === "--writer") {
  await runWriter(process.argv[3], Number(process.argv[4]), process.argv[5]);
  process.exit(0);
}

// ---- the two copies

/** A profile whose data folder is `folder`, picked in a dialog before (a grant of its own). */
function profileOn(folder) {
  const profile = makeHome();
  useDataFolder(profile, folder, { settings: { firstLaunchAt: "2025-01-06T09:00:00.000Z" } });
  return profile;
}

/** Creates projects and KPIs in turn until `until`; each confirmed one with its time window. */
async function runCopy(app, name, until) {
  const confirmed = [];
  const failures = new Map();
  for (let n = 1; Date.now() < until; n++) {
    const kind = n % 2 ? "projects" : "kpis";
    const label = `${name}-${n}`;
    const issued = Date.now();
    const res =
      kind === "projects"
        ? await callHook(app, "createProject", label, "")
        : await callHook(app, "createKpi", label, "", 1, "up", null);
    if (res.ok) confirmed.push({ kind, id: res.value, issued, committed: Date.now() });
    else {
      const cause = String(res.error).replace(/\/\S+/g, "<path>").slice(0, 160);
      failures.set(cause, (failures.get(cause) ?? 0) + 1);
    }
  }
  return { confirmed, failures };
}

function idsIn(folder, kind) {
  try {
    const list = JSON.parse(readFileSync(join(folder, LISTS[kind]), "utf8"));
    return new Set(Array.isArray(list) ? list.map((r) => r?.id) : []);
  } catch (error) {
    console.log(`${LISTS[kind]} unreadable at the end: ${error.message}`);
    return new Set();
  }
}

/** The ids in the copies the application set aside as damaged. */
function idsSetAside(folder, kind) {
  const ids = new Set();
  for (const name of readdirSync(folder).filter((n) => n.startsWith(`${LISTS[kind]}.corrupt-`))) {
    const text = readFileSync(join(folder, name), "utf8");
    for (const match of text.matchAll(/"id":\s*"([^"]+)"/g)) ids.add(match[1]);
  }
  return ids;
}

// The application's change may have landed while the outside writer held an older text.
const overlaps = (a, w) => a.issued <= w.replacing && w.read <= a.committed;

async function main() {
  const seconds = Number(process.argv[2] ?? 60);
  // "both" (default), "replace", "in-place" or "none": what the outside writer does.
  const mode = process.argv[3] ?? "both";
  const base = makeHome();
  const folder = join(base.home, "Shared");
  mkdirSync(folder, { recursive: true });
  const profiles = [profileOn(folder), profileOn(folder)];
  const apps = [];
  try {
    for (const profile of profiles) apps.push(await launch(profile));
    for (const app of apps) await find(app.driver, FRAME, 60000);
    // The list files exist before the writer starts, as in a folder already in use.
    for (const [i, app] of apps.entries()) await callHook(app, "createProject", `seed-${i}`, "");

    const until = Date.now() + seconds * 1000;
    let outside = Promise.resolve([]);
    if (mode !== "none") {
      const args = ["--writer", folder, String(until), mode];
      const writer = fork(fileURLToPath(import.meta.url), args);
      outside = new Promise((resolve) => writer.once("message", resolve));
    }
    const copies = await Promise.all(apps.map((app, i) => runCopy(app, `copy${i + 1}`, until)));
    const writes = await outside;

    console.log(`two copies on one folder for ${seconds} s, outside writer: ${mode}`);
    for (const [i, { failures }] of copies.entries())
      for (const [cause, count] of failures) console.log(`copy ${i + 1} refused ${count}x: ${cause}`);
    const confirmedApp = copies.flatMap((c) => c.confirmed);
    for (const kind of ["projects", "kpis"]) {
      const found = idsIn(folder, kind);
      const aside = idsSetAside(folder, kind);
      const mine = confirmedApp.filter((r) => r.kind === kind);
      const lost = mine.filter((r) => !found.has(r.id));
      const outsideRace = lost.filter((r) =>
        writes.some((w) => w.kind === kind && overlaps(r, w)),
      );
      const setAside = lost.filter((r) => !outsideRace.includes(r) && aside.has(r.id));
      console.log(
        `${kind}: ${mine.length} confirmed by the copies, ${mine.length - lost.length} found, ` +
          `${lost.length} lost (${outsideRace.length} under an outside write of older text, ` +
          `${setAside.length} in a copy set aside as damaged, ` +
          `${lost.length - outsideRace.length - setAside.length} other)`,
      );
      const theirs = writes.filter((w) => w.kind === kind);
      const theirsLost = theirs.filter((w) => !found.has(w.id));
      const overtaken = theirsLost.filter((w) => w.overtaken);
      console.log(
        `${kind}: ${theirs.length} outside records written (${theirs.filter((w) => w.inPlace).length} ` +
          `in place), ${theirs.length - theirsLost.length} found, ${theirsLost.length} lost ` +
          `(${overtaken.length} whose in-place write the application replaced midway)`,
      );
      console.log(`${kind}: ${readdirSync(folder).filter((n) => n.startsWith(`${LISTS[kind]}.corrupt-`)).length} copies set aside`);
    }
  } finally {
    for (const app of apps) await app.quit();
    for (const profile of profiles) profile.remove();
    base.remove();
  }
}

await main();
