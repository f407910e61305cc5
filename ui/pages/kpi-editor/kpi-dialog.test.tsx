import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { DIALOG_TEST_TIMEOUT } from "../../testing/timeouts";
import { kpi as kpiRecord } from "../../testing/workspace-fixtures";
import type { KpiDefinition } from "../../store/types";

const KPIS = "zelvanor/kpi-definitions.json";

const testHttpSource = vi.hoisted(() => vi.fn());
vi.mock("../../automation/source-tests", () => ({ testHttpSource, testShellSource: vi.fn() }));

const load = async () => ({
  dialog: await import("./kpi-dialog"),
  i18n: await import("../../i18n/i18n"),
  toast: await import("../../shell/toast"),
  guard: await import("../../automation/source-guard"),
  catalogue: await import("../../automation/connectors/catalogue"),
});

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;
let closed: boolean[];

beforeAll(() => {
  window.__zelvanorOs = { type: "linux", locale: "en-US" };
});

beforeEach(async () => {
  ({ host, page } = await freshPage(load));
  host.writeJson("zelvanor/config.json", { firstLaunchAt: "2026-01-01T00:00:00.000Z" });
  await page.i18n.initI18n("en");
  closed = [];
});

afterEach(cleanup);

function open(kpi?: KpiDefinition) {
  if (kpi) host.writeJson(KPIS, [kpi]);
  render(
    <page.dialog.KpiDialog
      kpi={kpi}
      projects={[]}
      open
      onOpenChange={(next) => closed.push(next)}
    />,
  );
}

const stored = () => (host.has(KPIS) ? (host.readJson(KPIS) as KpiDefinition[]) : []);
const toasts = () => page.toast.getToasts().map((t) => [t.variant, t.title, t.description ?? ""]);
const banner = () => document.querySelector("[data-slot=approval-banner]");
const approvedShown = () => banner()?.getAttribute("data-approved");
const field = (name: string | RegExp) => screen.getByLabelText(name) as HTMLInputElement;
const type = (element: HTMLElement, value: string) =>
  fireEvent.change(element, { target: { value } });
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole("button", { name }));

const URL = "https://api.test/stats?from={{firstDayOfMonth}}";
const HEADERS = { B: "2", A: "1" };

async function httpKpi(hashOf?: string): Promise<KpiDefinition> {
  const text = page.guard.httpApprovalFingerprint(URL, HEADERS, "data.value");
  return kpiRecord("k", {
    name: "Visitors",
    source: "http",
    httpUrl: URL,
    httpHeaders: HEADERS,
    httpJsonPath: "data.value",
    commandApprovedHash: await page.guard.sha256Hex(hashOf ?? text),
    commandApprovedAt: "2026-01-02T00:00:00.000Z",
  });
}

describe("KpiDialog approval", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("stays approved when the header rows are reordered", async () => {
    open(await httpKpi());
    await waitFor(() => expect(approvedShown()).toBe("true"));
    expect(screen.queryByText(/Not approved/)).toBeNull();
    // Take header B out and add it again after A: same headers, other order.
    click("Delete 1");
    click("Header");
    type(field("Headers 2 key"), "B");
    await waitFor(() => expect(approvedShown()).toBe("false"));
    type(field("Headers 2 value"), "2");
    await waitFor(() => expect(approvedShown()).toBe("true"));
  });

  it("shows the approval as unknown, not as missing, until the stored hash is compared", async () => {
    const kpi = await httpKpi();
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const digest = crypto.subtle.digest.bind(crypto.subtle);
    const spy = vi
      .spyOn(crypto.subtle, "digest")
      .mockImplementation(async (...args) => (await held, digest(...args)));
    try {
      open(kpi);
      await waitFor(() => expect(spy).toHaveBeenCalled());
      expect(approvedShown()).toBe("unknown");
      expect(screen.getByText("Checking the approval…")).toBeTruthy();
      expect(screen.queryByText(/Approval required|Not approved/)).toBeNull();
      // Inactive, but kept focusable like the approved button.
      expect(screen.getByRole("button", { name: "Approve" }).getAttribute("aria-disabled")).toBe(
        "true",
      );
      release();
      await waitFor(() => expect(approvedShown()).toBe("true"));
    } finally {
      spy.mockRestore();
    }
  });

  it("drops the approval with an edited URL and restores it when the URL is edited back", async () => {
    const kpi = await httpKpi();
    open(kpi);
    await waitFor(() => expect(approvedShown()).toBe("true"));
    type(field("URL"), `${URL}&x=1`);
    await waitFor(() => expect(approvedShown()).toBe("false"));
    expect(screen.getByText(/Not approved — the KPI will be saved/)).toBeTruthy();
    type(field("URL"), URL);
    await waitFor(() => expect(approvedShown()).toBe("true"));

    click("Save Changes");
    await waitFor(() => expect(closed).toEqual([false]));
    expect(stored()[0].commandApprovedHash).toBe(kpi.commandApprovedHash);
    expect(toasts()).toEqual([["success", "KPI saved", "Visitors"]]);
  });

  it("does not trust a stored hash that is not the digest of the stored request", async () => {
    open(await httpKpi("a request approved before the file was edited by hand"));
    click("Save Changes");
    await waitFor(() => expect(closed).toEqual([false]));
    expect(stored()[0].commandApprovedHash).toBeUndefined();
    expect(stored()[0].commandApprovedAt).toBeUndefined();
    // The save has worked out the digest too, so the banner has had its chance to flip.
    expect(approvedShown()).toBe("false");
    expect(screen.getByRole("button", { name: "Approve" }).getAttribute("aria-disabled")).not.toBe(
      "true",
    );
    expect(toasts()[0]).toEqual([
      "info",
      "Saved but not approved",
      "The scheduler will skip this KPI until you approve it.",
    ]);
  });

  it("lets no stored hash cover headers the runner refuses", async () => {
    // A crafted file: a list for headers, with the hash of the request without headers.
    const bare = page.guard.httpApprovalFingerprint(URL, {}, "data.value");
    open({ ...(await httpKpi(bare)), httpHeaders: ["Bearer X"] as never });
    click("Save Changes");
    await waitFor(() => expect(closed).toEqual([false]));
    expect(approvedShown()).toBe("false");
    expect(stored()[0].commandApprovedHash).toBeUndefined();
  });

  it("cleans typographic characters before approving, and stores the approval of the clean request", async () => {
    open();
    fireEvent.click(document.querySelector("[data-source=http]")!);
    type(field("URL"), "https://api.test/a\u2013b?q=\u201Cx\u201D");
    type(field("JSONPath"), "data.value");
    type(field("Name"), "Visitors");
    type(field(/^Target/), "1e3");
    click("Approve");

    const confirm = await screen.findByRole("dialog", { name: "Confirm HTTP configuration" });
    expect(field("URL").value).toBe('https://api.test/a-b?q="x"');
    expect(within(confirm).getByText(/https:\/\/api\.test\/a-b\?q="x"\s+data\.value/)).toBeTruthy();
    fireEvent.click(within(confirm).getByRole("button", { name: "Approve" }));
    await waitFor(() => expect(approvedShown()).toBe("true"));

    click("Create KPI");
    await waitFor(() => expect(closed).toEqual([false]));
    const [created] = stored();
    const text = page.guard.httpApprovalFingerprint('https://api.test/a-b?q="x"', {}, "data.value");
    expect(created).toMatchObject({
      name: "Visitors",
      target: 1000,
      source: "http",
      httpHeaders: {},
      commandApprovedHash: await page.guard.sha256Hex(text),
    });
    expect(toasts()).toEqual([["success", "KPI created", "Visitors"]]);
  });

  it("lists the command's warnings in the confirmation and still approves", async () => {
    open(kpiRecord("k", { source: "bash", command: "sudo rm -rf /tmp/cache && echo 1" }));
    await screen.findByText("Approval required");
    click("Approve");
    const confirm = await screen.findByRole("dialog", { name: "Confirm Bash command" });
    const warnings = within(confirm)
      .getAllByRole("listitem")
      .map((item) => item.textContent);
    expect(warnings).toEqual(["Deletes files recursively (rm -rf)", "Uses sudo"]);
    fireEvent.click(within(confirm).getByRole("button", { name: "Approve" }));
    await waitFor(() => expect(approvedShown()).toBe("true"));
  });
});

describe("KpiDialog focus", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it.each([
    ["http", "URL"],
    ["bash", "Bash"],
    ["manual", "Name"],
  ])("moves into the form's first field after choosing %s", async (source, first) => {
    open();
    const choice = await waitFor(() => {
      const button = document.querySelector<HTMLElement>(`[data-source=${source}]`);
      if (!button) throw new Error(`no ${source} choice`);
      return button;
    });
    choice.focus();
    fireEvent.click(choice);
    await waitFor(() => expect(document.activeElement).toBe(field(first)));
  });

  it.each(["Approve", "Cancel"])(
    "returns to the approve button after %s in the confirmation",
    async (answer) => {
      open(kpiRecord("k", { source: "bash", command: "echo 1" }));
      await screen.findByText("Approval required");
      const approve = screen.getByRole("button", { name: "Approve" });
      approve.focus();
      fireEvent.click(approve);
      const confirm = await screen.findByRole("dialog", { name: "Confirm Bash command" });
      fireEvent.click(within(confirm).getByRole("button", { name: answer }));
      await waitFor(() => expect(screen.queryByRole("dialog", { name: /Confirm/ })).toBeNull());
      await waitFor(() => expect(approvedShown()).toBe(String(answer === "Approve")));
      await waitFor(() => expect(document.activeElement).toBe(approve));
      expect(approve.textContent).toBe(answer === "Approve" ? "Approved" : "Approve");
      // A disabled button would drop focus in the window; the approved one only reads disabled.
      expect(approve.matches(":disabled")).toBe(false);
      expect(approve.getAttribute("aria-disabled")).toBe(String(answer === "Approve"));
      fireEvent.click(approve);
      expect(screen.queryByRole("dialog", { name: /Confirm/ }) !== null).toBe(answer === "Cancel");
    },
  );
});

describe("KpiDialog test", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("runs the cleaned request once, shows the result with the approve hint, and drops it on an edit", async () => {
    testHttpSource.mockReset().mockResolvedValue({
      id: "r1",
      kpiId: "k",
      kpiName: "Visitors",
      source: "http",
      success: true,
      value: 42,
      durationMs: 3,
      timestamp: "2026-01-02T00:00:00.000Z",
    });
    open(await httpKpi("something else"));
    type(field("JSONPath"), "data.\u201Cvalue\u201D");
    click("Run test");
    expect(await screen.findByText("✓ Test successful — you can now approve")).toBeTruthy();
    expect(testHttpSource.mock.calls).toEqual([
      [
        {
          id: "k",
          name: "Visitors",
          httpUrl: URL,
          httpHeaders: HEADERS,
          httpJsonPath: 'data."value"',
        },
      ],
    ]);
    expect(document.querySelector("[data-slot=fetch-result-panel]")?.textContent).toContain("42");
    type(field("URL"), `${URL}&y=2`);
    await waitFor(() =>
      expect(document.querySelector("[data-slot=fetch-result-panel]")).toBeNull(),
    );
    expect(screen.queryByText(/Test successful/)).toBeNull();
  });
});

describe("KpiDialog connector source", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("takes a metric from the library and a connection from the picker, and needs no approval", async () => {
    const polar = page.catalogue.getConnector("polar")!;
    const metric = polar.metrics[0];
    const t = page.i18n.i18n.t.bind(page.i18n.i18n);
    host.writeJson("zelvanor/connections.json", [
      {
        id: "c1",
        name: "Shop",
        connectorId: "polar",
        createdAt: "2026-01-01T00:00:00.000Z",
        parameters: { organizationId: "org" },
        credentialRef: "connection.c1",
      },
    ]);
    open();
    const choice = document.querySelector<HTMLElement>("[data-source=connector]")!;
    choice.focus();
    fireEvent.click(choice);
    await screen.findByText("Connector Library");
    fireEvent.click(screen.getByRole("button", { name: t(polar.nameKey) }));
    fireEvent.click(document.querySelector(`[data-metric="${metric.id}"]`)!);
    click("Use selected metric");

    const shop = await screen.findByRole("button", { name: /Shop/ });
    shop.focus();
    fireEvent.click(shop);
    await waitFor(() => expect(screen.queryByText("Connector Library")).toBeNull());
    // Into the form's first field after the connector's panel: its schedule, from the metric.
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole("combobox", { name: "Cron schedule" })),
    );
    expect(await screen.findByText("org")).toBeTruthy();
    expect(field("Name").value).toBe(t(metric.defaults.suggestedNameKey));
    expect(banner()).toBeNull();
    type(field(/^Target/), "10");
    click("Create KPI");
    await waitFor(() => expect(closed).toEqual([false]));
    expect(stored()[0]).toMatchObject({
      source: "connector",
      connectorMetricId: `polar.${metric.id}`,
      connectionId: "c1",
      unit: metric.defaults.unit,
      cronSchedule: metric.defaults.cronSchedule,
    });
    expect(stored()[0].commandApprovedHash).toBeUndefined();
    expect(toasts().map(([variant]) => variant)).toEqual(["success"]);
  });
});

describe("KpiDialog save", { timeout: DIALOG_TEST_TIMEOUT }, () => {
  it("writes nothing while the goal is incomplete and shows why", async () => {
    open();
    fireEvent.click(document.querySelector("[data-source=manual]")!);
    type(field("Name"), "   ");
    type(field(/^Target/), "-5");
    click("Create KPI");
    expect(await screen.findByText("Name is required")).toBeTruthy();
    expect(screen.getByText("Target must be a number greater than 0")).toBeTruthy();
    expect(host.has(KPIS)).toBe(false);
    expect(closed).toEqual([]);
  });

  it("stays open with its values and reports a store failure", async () => {
    open(kpiRecord("k", { name: "Revenue" }));
    host.fail("write_text_file", /kpi-definitions/, { error: "disk full" });
    type(field("Name"), "Revenue 2");
    click("Save Changes");
    await waitFor(() => expect(toasts()).toEqual([["error", "Save failed", "disk full"]]));
    expect(closed).toEqual([]);
    expect(field("Name").value).toBe("Revenue 2");
  });

  it("says the KPI is gone when it was removed from the file meanwhile, storing nothing", async () => {
    open(kpiRecord("k", { name: "Revenue" }));
    host.writeJson(KPIS, [kpiRecord("other")]);
    type(field("Name"), "Revenue 2");
    click("Save Changes");
    await waitFor(() =>
      expect(toasts()).toEqual([
        [
          "error",
          "Save failed",
          "This KPI no longer exists. It may have been deleted or changed elsewhere.",
        ],
      ]),
    );
    expect(stored().map((k) => k.id)).toEqual(["other"]);
    expect(closed).toEqual([]);
  });

  it("opens a KPI whose project id is empty as company-wide and stores it so", async () => {
    open(kpiRecord("k", { name: "Revenue", projectId: "" }));
    expect(screen.getByRole("combobox", { name: "Scope" }).textContent).toMatch(/^Company-wide/);
    click("Save Changes");
    await waitFor(() => expect(closed).toEqual([false]));
    expect(stored()[0].projectId).toBeNull();
  });
});
