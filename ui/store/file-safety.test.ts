import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FAKE_APP_DATA, INVALID_UTF8, NO_PERMISSION, type FakeHost } from "../testing/fake-host";
import { rejectionOf, runUntilSettled } from "../testing/fake-time";
import { freshPage } from "../testing/fresh-page";
import { alert, kpi, project } from "../testing/workspace-fixtures";
import type { MovedAsideNotice } from "./file-notices";

// Every file the store rewrites, read back from each kind of damage a hand edit, another
// program or a failing disk leaves: either the reader gets the good content, or the file is
// moved aside unchanged before a write replaces it, and the user is told.

const load = async () => ({
  config: await import("./config-store"),
  connections: await import("./connection-store"),
  ws: await import("./workspace-files"),
  mutations: await import("./mutations"),
  notices: await import("./file-notices"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let notices: MovedAsideNotice[];

const KEPT = "keep";
const equal = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);
const ids = (list: unknown) =>
  (list as unknown[]).flatMap((record) =>
    typeof (record as { id?: unknown })?.id === "string" ? [(record as { id: string }).id] : [],
  );
const UNUSABLE = [null, 5, { name: "no id" }, { id: "" }];

interface FileKind {
  path: string;
  /** Good content holding one record (or setting) named `KEPT`. */
  good: unknown;
  /** The same content with unusable records (or wrong-typed settings) around the good one. */
  withBadRecords: unknown;
  /** Valid JSON of the wrong shape. */
  wrongShape: string;
  /** What the reader saw of the good content: [KEPT] or nothing. */
  seen: () => Promise<string[]>;
  /** A change through the store. */
  change: () => Promise<unknown>;
  /** What the file holds of the good content afterwards, and whether the change is in. */
  stored: (content: unknown) => { kept: string[]; changed: boolean; unusable?: unknown[] };
}

const listKind = (
  path: string,
  record: { id: string },
  read: () => Promise<unknown>,
  change: () => Promise<unknown>,
): FileKind => ({
  path,
  good: [record],
  withBadRecords: [...UNUSABLE, record],
  wrongShape: JSON.stringify(record),
  seen: async () => ids(await read()),
  change,
  stored: (content) => {
    const stored = ids(content);
    return {
      kept: stored.filter((id) => id === KEPT),
      changed: stored.some((id) => id !== KEPT && id !== ""),
      unusable: (content as unknown[]).filter((r) => UNUSABLE.some((u) => equal(u, r))),
    };
  },
});

const kinds: Record<string, FileKind> = {
  "config.json": {
    path: "zelvanor/config.json",
    good: { firstLaunchAt: "2024-01-01T00:00:00.000Z", dismissedHints: [KEPT] },
    withBadRecords: { dismissedHints: [KEPT], theme: 5, tourCompleted: "yes", language: ["de"] },
    wrongShape: JSON.stringify([KEPT]),
    seen: async () => (await page.config.loadConfig()).dismissedHints ?? [],
    change: () => page.config.updateConfig({ language: "de" }),
    stored: (content) => {
      const config = content as { dismissedHints?: string[]; language?: string };
      return { kept: config.dismissedHints ?? [], changed: config.language === "de" };
    },
  },
  "connections.json": listKind(
    "zelvanor/connections.json",
    {
      id: KEPT,
      name: "Kept",
      connectorId: "plausible",
      createdAt: "2024-01-01T00:00:00.000Z",
      parameters: {},
      credentialRef: `connection.${KEPT}`,
    } as { id: string },
    () => page.connections.listConnections(),
    () =>
      page.connections.createConnection({
        name: "New",
        connectorId: "plausible",
        parameters: {},
        credentials: { type: "bearer-token", token: "t" },
      }),
  ),
  "projects.json": listKind(
    "zelvanor/projects.json",
    project(KEPT),
    () => page.ws.readProjects(),
    () => page.mutations.createProject("New", ""),
  ),
  "kpi-definitions.json": listKind(
    "zelvanor/kpi-definitions.json",
    kpi(KEPT),
    () => page.ws.readKpiDefinitions(),
    () => page.mutations.createKpi("New", "", 1, "up", null),
  ),
  "alerts.json": listKind(
    "zelvanor/alerts.json",
    alert(KEPT),
    () => page.ws.readAlerts(),
    () => page.ws.prependAlert(alert("new")),
  ),
  "fetch-log.json": listKind(
    "zelvanor/fetch-log.json",
    { ...alert(KEPT), source: "http", success: true, durationMs: 1 } as { id: string },
    () => page.ws.readFetchLog(),
    () =>
      page.ws.appendFetchLog({
        id: "new",
        kpiId: "k",
        kpiName: "K",
        source: "http",
        success: true,
        durationMs: 1,
        timestamp: "2025-01-01T00:00:00.000Z",
      }),
  ),
};

type Damage = (kind: FileKind) => { text: string; unreadable?: string };
const goodText = (kind: FileKind) => JSON.stringify(kind.good, null, 2);

const damages: Record<string, { damage: Damage; outcome: "read" | "aside" }> = {
  "invalid UTF-8": {
    damage: (k) => ({ text: goodText(k), unreadable: INVALID_UTF8 }),
    outcome: "aside",
  },
  "no read permission": {
    damage: (k) => ({ text: goodText(k), unreadable: NO_PERMISSION }),
    outcome: "aside",
  },
  "a byte-order mark": { damage: (k) => ({ text: `\uFEFF${goodText(k)}` }), outcome: "read" },
  "a torn end": { damage: (k) => ({ text: goodText(k).slice(0, -3) }), outcome: "aside" },
  "no content": { damage: () => ({ text: "" }), outcome: "aside" },
  "the wrong shape": { damage: (k) => ({ text: k.wrongShape }), outcome: "aside" },
  "unusable records among good ones": {
    damage: (k) => ({ text: JSON.stringify(k.withBadRecords) }),
    outcome: "read",
  },
};

const cases = Object.entries(kinds).flatMap(([file, kind]) =>
  Object.entries(damages).map(
    ([name, { damage, outcome }]) => [file, name, kind, damage, outcome] as const,
  ),
);

function place(kind: FileKind, damage: Damage): string {
  const { text, unreadable } = damage(kind);
  if (unreadable) host.writeUnreadable(kind.path, unreadable, text);
  else host.writeFile(kind.path, text);
  return text;
}

const asideNames = (kind: FileKind) => {
  const name = kind.path.slice(kind.path.lastIndexOf("/") + 1);
  return host.list("zelvanor").filter((n) => n.startsWith(`${name}.corrupt-`));
};

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  if (!host.has("zelvanor/config.json")) {
    host.writeJson("zelvanor/config.json", { firstLaunchAt: "2024-01-01T00:00:00.000Z" });
  }
  notices = [];
  page.notices.onFileMovedAside((notice) => notices.push(notice));
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  // A damaged file is judged so only after its content stayed the same for a while.
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("a damaged file", () => {
  it.each(cases)("%s with %s", async (_, name, kind, damage, outcome) => {
    const original = place(kind, damage);

    // A first start's settings write (config.json) waits out the window as well.
    expect(await runUntilSettled(kind.seen())).toEqual(outcome === "read" ? [KEPT] : []);
    await runUntilSettled(kind.change());

    const after = kind.stored(host.readJson(kind.path));
    expect(after.changed).toBe(true);
    const aside = asideNames(kind);
    if (outcome === "read") {
      expect(after.kept).toEqual([KEPT]);
      // Elements the store could not use are written back as they were.
      if (after.unusable && name.startsWith("unusable")) expect(after.unusable).toEqual(UNUSABLE);
      expect(aside).toEqual([]);
      expect(notices).toEqual([]);
      return;
    }
    // Nothing of the damaged file was read, so nothing of it may be written back.
    expect(after.kept).toEqual([]);
    expect(aside).toHaveLength(1);
    expect(host.readFile(`zelvanor/${aside[0]}`)).toBe(original);
    expect(notices).toEqual([
      {
        path: `${FAKE_APP_DATA}/${kind.path}`,
        aside: `${FAKE_APP_DATA}/zelvanor/${aside[0]}`,
      },
    ]);
  });

  it.each(Object.entries(kinds))(
    "%s that cannot be moved aside stays as it is and the change fails clearly",
    async (_, kind) => {
      const original = place(kind, () => ({ text: goodText(kind), unreadable: NO_PERMISSION }));
      host.fail("rename", /\.corrupt-/, {
        error: "rename failed: Read-only file system (os error 30)",
      });

      await runUntilSettled(kind.seen()).catch(() => undefined);
      expect(await rejectionOf(kind.change())).toMatch(
        /^Could not move the unreadable file .+ aside, so it was left as it is and not overwritten: rename failed: Read-only file system/,
      );
      expect(host.readFile(kind.path)).toBe(original);
      expect(asideNames(kind)).toEqual([]);
      expect(notices).toEqual([]);
    },
  );
});
