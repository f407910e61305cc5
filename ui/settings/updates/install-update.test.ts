import { describe, expect, it } from "vitest";
import type { DownloadEvent } from "../../bridge/updater";
import { progressTracker, type UpdateProgress } from "./install-update";

function replay(events: DownloadEvent[]): UpdateProgress[] {
  const seen: UpdateProgress[] = [];
  const track = progressTracker((p) => seen.push(p));
  events.forEach(track);
  return seen;
}

const start = (contentLength: number | null): DownloadEvent => ({
  event: "Started",
  data: { contentLength },
});
const chunk = (chunkLength: number): DownloadEvent => ({
  event: "Progress",
  data: { chunkLength },
});
const finish: DownloadEvent = { event: "Finished", data: {} };

describe("progressTracker", () => {
  it.each([
    {
      name: "announced length",
      events: [start(1000), chunk(250), chunk(116), finish],
      percents: [0, 25, 36.6, 100],
      downloaded: [0, 250, 366, 1000],
    },
    {
      name: "no announced length",
      events: [start(null), chunk(250), chunk(116), finish],
      percents: [0, null, null, 100],
      downloaded: [0, 250, 366, 366],
    },
    {
      name: "more bytes than announced",
      events: [start(100), chunk(80), chunk(80), finish],
      percents: [0, 80, 100, 100],
      downloaded: [0, 80, 160, 100],
    },
    {
      name: "zero announced",
      events: [start(0), chunk(10), finish],
      percents: [0, null, 100],
      downloaded: [0, 10, 0],
    },
  ])("$name", ({ events, percents, downloaded }) => {
    const seen = replay(events);
    expect(seen.map((p) => (p.percent === null ? null : Math.round(p.percent * 10) / 10))).toEqual(
      percents,
    );
    expect(seen.map((p) => p.downloaded)).toEqual(downloaded);
  });
});
