import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { mkdir, watchFolder, writeTextFile, writeTextFiles } from "../bridge/fs";
import { initI18n, setLanguage } from "../i18n/i18n";
import { announceDataFolderMissing, announceMovedAside } from "../store/file-notices";
import { FAKE_APP_DATA, FakeHost } from "../testing/fake-host";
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

describe("folder-moved notices", () => {
  const DATA = `${FAKE_APP_DATA}/work`;

  it("show one error toast per folder, batch or not, until it is watched again, and none for other failures", async () => {
    const host = new FakeHost().install();
    try {
      await mkdir(DATA, { recursive: true });
      // Notices kept from before are not this test's.
      showFileNoticeToasts()();
      for (const t of getToasts()) dismissToast(t.id);
      host.fail("write_text_file", /a\.json$/, { movedFolder: DATA });
      host.fail("write_text_file", /b\.json$/, { movedFolder: DATA });
      host.fail("write_text_file", /c\.json$/);

      // Refused before the frame listened, as a start-up write is: told once it listens.
      await expect(writeTextFile(`${DATA}/a.json`, "[]")).rejects.toMatch(/folder moved/);
      expect(shown()).toEqual([]);
      const stop = showFileNoticeToasts();
      expect(shown()).toEqual([
        {
          variant: "error",
          title: "Folder moved or replaced",
          description: `${DATA} no longer leads to the folder Zelvanor had open, so nothing was saved. Nothing is saved there until you choose the folder again in Settings or restart Zelvanor. If you moved the folder, move it back first.`,
        },
      ]);

      // Told once: later refusals of the same folder add nothing.
      const batch = ["a", "b", "c", "d"].map((name) => ({
        path: `${DATA}/${name}.json`,
        contents: "[]",
      }));
      const results = await writeTextFiles(batch);
      expect(results.filter((r) => r === null)).toHaveLength(1);
      expect(shown()).toHaveLength(1);

      // Chosen again: a later move is news again.
      await watchFolder(DATA, { create: false });
      await setLanguage("de");
      await writeTextFiles(batch);
      expect(shown()).toHaveLength(2);
      expect(shown()[0].title).toBe("Ordner verschoben oder ersetzt");

      await expect(writeTextFile(`${DATA}/c.json`, "[]")).rejects.toMatch(/Input\/output/);
      expect(shown()).toHaveLength(2);
      stop();
    } finally {
      host.uninstall();
    }
  });
});

describe("a configured data folder missing at start", () => {
  it("is named in an error toast that says how to choose it again, also when said before the frame listened", async () => {
    announceDataFolderMissing("/media/usb/kpis");
    const stop = showFileNoticeToasts();
    expect(shown()).toEqual([
      {
        variant: "error",
        title: "Data folder not found",
        description:
          "/media/usb/kpis is missing, so your workspace is not shown and nothing is saved. Connect its drive or move the folder back and restart Zelvanor, or choose it again under Settings › Data Directory.",
      },
    ]);
    stop();
  });
});
