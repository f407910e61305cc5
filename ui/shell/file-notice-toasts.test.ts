import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { initI18n, setLanguage } from "../i18n/i18n";
import { announceMovedAside } from "../store/file-notices";
import { showFileNoticeToasts } from "./file-notice-toasts";
import { dismissToast, getToasts } from "./toast";

const CONFIG = "/home/u/.local/share/app/zelvanor/config.json";
const notice = (path: string) => ({ path, aside: `${path}.corrupt-2026-01-02T03-04-05-006Z` });
const shown = () =>
  getToasts().map(({ variant, title, description }) => ({ variant, title, description }));

beforeAll(() => initI18n("en"));

afterEach(async () => {
  for (const t of getToasts()) dismissToast(t.id);
  await setLanguage("en");
});

describe("moved-aside notices", () => {
  it("show one error toast per file, also for files moved aside before the frame listened", async () => {
    announceMovedAside(notice(CONFIG));
    const stop = showFileNoticeToasts();
    expect(shown()).toEqual([
      {
        variant: "error",
        title: "Could not read config.json",
        description: `The file was set aside unchanged and kept as ${CONFIG}.corrupt-2026-01-02T03-04-05-006Z. A new config.json takes its place.`,
      },
    ]);

    await setLanguage("de");
    announceMovedAside(notice("/data/projects.json"));
    expect(shown()[0].title).toBe("projects.json konnte nicht gelesen werden");
    expect(shown()).toHaveLength(2);

    stop();
    announceMovedAside(notice("/data/alerts.json"));
    expect(shown()).toHaveLength(2);
  });
});
