import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../settings/hints/pick-hint", () => ({ gatherHintAhead: vi.fn() }));
vi.mock("../store/kpi-enrichment", () => ({ loadDashboardAhead: vi.fn() }));
vi.mock("../store/legacy-day-files", () => ({ checkEntriesFolderAtStart: vi.fn() }));

import { gatherHintAhead } from "../settings/hints/pick-hint";
import { loadDashboardAhead } from "../store/kpi-enrichment";
import { checkEntriesFolderAtStart } from "../store/legacy-day-files";
import { startDashboardLoads } from "./start-loads";

const sent: string[] = [];

beforeEach(() => {
  vi.resetAllMocks();
  sent.length = 0;
  vi.mocked(checkEntriesFolderAtStart).mockImplementation(() => void sent.push("folder check"));
  vi.mocked(gatherHintAhead).mockImplementation(() => void sent.push("hint"));
  vi.mocked(loadDashboardAhead).mockImplementation(() => void sent.push("dashboard"));
});

describe("startDashboardLoads", () => {
  it("sends the folder check, the hint's reads and the dashboard's loads once the settings are read", async () => {
    let read!: (value: unknown) => void;
    const started = startDashboardLoads(new Promise((resolve) => (read = resolve)));
    await Promise.resolve();
    expect(sent).toEqual([]);
    read({});
    await started;
    expect(sent).toEqual(["folder check", "hint", "dashboard"]);
  });

  it("sends nothing and settles when the settings cannot be read", async () => {
    await expect(startDashboardLoads(Promise.reject(new Error("unreadable")))).resolves.toBe(
      undefined,
    );
    expect(sent).toEqual([]);
  });
});
