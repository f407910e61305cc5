import { currentDataRoot, ensureDataFolders, rootFile } from "./data-root";
import { isPlainObject, readJsonFile, UNCHANGED, updateJsonFile } from "./json-file";
import { withFileQueue } from "./workspace-files";

// How far each KPI's schedule has been served: the instant of the last run's start (for the
// scheduler, the instant of its pass). The fetch log cannot say it: it keeps only its newest
// items and stamps a run when it ends, which may be after the next occurrence. A small file of
// its own, so builds that do not know it read every other file as before. Records of other
// versions are carried through: a member's unknown keys stay, so do members this build cannot
// read.

export const SCHEDULE_STATE_FILE = "schedule-state.json";

type StoredState = Record<string, unknown>;

async function statePath() {
  const root = await currentDataRoot();
  return { root, path: rootFile(root, SCHEDULE_STATE_FILE) };
}

function servedAtOf(member: unknown): Date | null {
  if (!isPlainObject(member)) return null;
  const text = (member as { servedAt?: unknown }).servedAt;
  if (typeof text !== "string") return null;
  const at = new Date(text);
  return Number.isNaN(at.getTime()) ? null : at;
}

/** Each KPI's served instant; a member without a readable instant is left out. */
export async function readServedMarks(): Promise<Map<string, Date>> {
  const { root, path } = await statePath();
  const stored = await readJsonFile<StoredState>(path, {}, { fs: root.fs, shape: isPlainObject });
  const marks = new Map<string, Date>();
  for (const [id, member] of Object.entries(stored)) {
    const at = servedAtOf(member);
    if (at) marks.set(id, at);
  }
  return marks;
}

function withServedAt(member: unknown, at: Date): object {
  return { ...(isPlainObject(member) ? (member as object) : {}), servedAt: at.toISOString() };
}

function changeState(change: (state: StoredState) => StoredState | typeof UNCHANGED) {
  return withFileQueue(SCHEDULE_STATE_FILE, async () => {
    const { root, path } = await statePath();
    await ensureDataFolders(root);
    return updateJsonFile<StoredState>(path, {}, change, { fs: root.fs, shape: isPlainObject });
  });
}

/**
 * Records that the KPI's schedule is served up to `at`. A later mark stays (a run that waited
 * for another of the same KPI), unless it lies ahead of the clock.
 */
export async function markScheduleServed(kpiId: string, at: Date): Promise<void> {
  await changeState((state) => {
    const current = servedAtOf(state[kpiId]);
    const kept = current && current > at && current.getTime() <= Date.now();
    if (kept || current?.getTime() === at.getTime()) return UNCHANGED;
    return { ...state, [kpiId]: withServedAt(state[kpiId], at) };
  });
}

/** Sets the given marks as they are and drops the members of `removed`. */
export async function resetServedMarks(
  marks: ReadonlyMap<string, Date>,
  removed: readonly string[],
): Promise<void> {
  if (marks.size === 0 && removed.length === 0) return;
  await changeState((state) => {
    const next: StoredState = { ...state };
    for (const id of removed) delete next[id];
    for (const [id, at] of marks) next[id] = withServedAt(state[id], at);
    return next;
  });
}
