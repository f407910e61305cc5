import type { ErrorEvent } from "@sentry/browser";
import { describe, expect, it } from "vitest";
import { scrubEvent, scrubPaths } from "./crash-scrub";

describe("scrubPaths", () => {
  it.each([
    ["ENOENT: open '/Users/anna/Library/x.json'", "ENOENT: open '<path>'"],
    ["failed at /home/jo/My Projects/kpi.sh: exit 1", "failed at <path>: exit 1"],
    ["read /Users/Jörg Müller/Documents/Umsätze.csv, aborted", "read <path>, aborted"],
    ["cannot read /home/ユーザー/データ/file.json", "cannot read <path>"],
    ["folder /var/data/, gone", "folder <path>, gone"],
    ["route /logs not found", "route /logs not found"],
    ["ratio 3/4 reached", "ratio 3/4 reached"],
    // A space belongs to a path, so the words after one go with it up to a colon or comma.
    ["at /opt/app/run now: exit 2", "at <path>: exit 2"],
    ["C:\\Users\\anna\\AppData\\x.json missing", "<path> missing"],
    ['open "D:\\work\\file.txt"', 'open "<path>"'],
    ["C:\\Program Files\\Zelvanor\\app.exe crashed", "<path> crashed"],
    ["GET https://api.example.com/v1/stats?key=SECRET&day=2", "GET https:/<path>"],
    ["fetch http://localhost?token=abc#x failed", "fetch http://localhost failed"],
    ['"https://plausible.io?site_id=me": 401', '"https://plausible.io": 401'],
    ["nothing to hide here", "nothing to hide here"],
  ])("%j becomes %j", (input, expected) => {
    expect(scrubPaths(input)).toBe(expected);
  });
});

describe("scrubEvent", () => {
  it("drops request, user, server name, trace and extra data and scrubs messages", () => {
    const event = {
      type: undefined,
      message: "boom in /Users/anna/x/y.ts",
      logentry: { message: "load /home/jo/a/b.json" },
      exception: { values: [{ value: "bad /tmp/q/r" }, { value: "" }, {}] },
      request: { url: "zelvanor://localhost/?q=1" },
      user: { id: "1" },
      server_name: "anna-mac",
      contexts: { trace: { trace_id: "t" }, os: { name: "Linux" } },
      extra: { secret: 1 },
    } as unknown as ErrorEvent;

    const result = scrubEvent(event);

    expect(result).toBe(event);
    expect(result.request).toBeUndefined();
    expect(result.user).toBeUndefined();
    expect(result.server_name).toBeUndefined();
    expect(result.contexts).toEqual({ os: { name: "Linux" } });
    expect(result.extra).toEqual({});
    expect(result.message).toBe("boom in <path>");
    expect(result.logentry?.message).toBe("load <path>");
    expect(result.exception?.values?.map((v) => v.value)).toEqual(["bad <path>", "", undefined]);
  });
});
