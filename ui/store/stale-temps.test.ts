import { beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";

const HOUR = 60 * 60 * 1000;
let host: FakeHost;
let stale: typeof import("./stale-temps");

beforeEach(async () => {
  ({ host, page: stale } = await freshPage(() => import("./stale-temps")));
});

describe("removeStaleTempFiles", () => {
  it("clears old temporary files from the settings folder, the data root and its entries", async () => {
    host.scope.push("/data");
    host.writeJson("zelvanor/config.json", { firstLaunchAt: "x", dataDirectory: "/data" });
    const old = Date.now() - 2 * HOUR;
    host
      .writeFile("zelvanor/config.json.1700000000000.3.tmp", "{", { modifiedAt: old })
      .writeFile("zelvanor/connections.json.4242-a1B2c3.tmp", "[", { modifiedAt: old })
      .writeFile("/data/projects.json.4242-a1B2c3.tmp", "[", { modifiedAt: old })
      .writeFile("/data/entries/2025-01-01_k_1_1.json.1.1.tmp", "{", { modifiedAt: old })
      // Recent ones may belong to a write still running; others are not ours.
      .writeFile("/data/alerts.json.4242-zz.tmp", "[")
      .writeFile("/data/notes.tmp", "", { modifiedAt: old })
      .writeFile("/data/entries/2025-01-01_k_1_1.json", "{}", { modifiedAt: old });

    expect(await stale.removeStaleTempFiles()).toBe(4);
    expect(host.list("zelvanor")).toEqual(["config.json"]);
    expect(host.list("/data")).toEqual(["alerts.json.4242-zz.tmp", "entries", "notes.tmp"]);
    expect(host.list("/data/entries")).toEqual(["2025-01-01_k_1_1.json"]);
  });

  it("asks once for the default root, which is the settings folder, and skips missing folders", async () => {
    expect(await stale.removeStaleTempFiles()).toBe(0);
    const asked = host.callsOf("plugin:fs|remove_stale_temps").map((a) => a.path);
    expect(asked).toEqual(["zelvanor", "zelvanor/entries"]);
  });
});
