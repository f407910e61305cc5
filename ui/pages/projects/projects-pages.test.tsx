import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { todayKey } from "../../store/calendar-days";
import { FakeHost } from "../../testing/fake-host";
import { freshPage } from "../../testing/fresh-page";
import { kpi, project, writeValue } from "../../testing/workspace-fixtures";
import type { KpiDefinition, Project } from "../../store/types";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US", osType: () => "linux" }));

const load = async () => {
  const { initI18n } = await import("../../i18n/i18n");
  await initI18n("en");
  return {
    ...(await import("../../bridge/invoke")),
    ...(await import("./projects-page")),
    ...(await import("./project-detail-page")),
  };
};

let host: FakeHost;
let page: Awaited<ReturnType<typeof load>>;

beforeAll(async () => {
  ({ page } = await freshPage(load));
});

afterEach(() => cleanup());

function Where() {
  const location = useLocation();
  return <div data-testid="where">{location.pathname + location.search}</div>;
}

function open(path: string, projects: Project[], kpis: KpiDefinition[] = []) {
  host = new FakeHost();
  page.setTransport(host.transport);
  host.writeJson("zelvanor/projects.json", projects);
  host.writeJson("zelvanor/kpi-definitions.json", kpis);
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/projects" element={<page.ProjectsPage />} />
        <Route path="/projects/:projectId" element={<page.ProjectDetailPage />} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

const where = () => screen.getByTestId("where").textContent;

describe("projects pages", () => {
  it("opens the create dialog once from new=1 and refuses a blank name", async () => {
    open("/projects?new=1&x=2", []);
    const dialog = await screen.findByTestId("project-dialog");
    await waitFor(() => expect(where()).toBe("/projects?x=2"));
    fireEvent.change(within(dialog).getAllByRole("textbox")[0], { target: { value: "   " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Create Project" }));
    await within(dialog).findByText("Name is required");
    expect(host.readJson("zelvanor/projects.json")).toEqual([]);
  });

  it("stores a new project's name with its surrounding blanks", async () => {
    open("/projects", []);
    fireEvent.click((await screen.findAllByRole("button", { name: "New Project" }))[0]);
    const dialog = await screen.findByTestId("project-dialog");
    fireEvent.change(within(dialog).getAllByRole("textbox")[0], { target: { value: " Growth " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Create Project" }));
    await screen.findByText(" Growth ", { normalizer: (text) => text });
    expect((host.readJson("zelvanor/projects.json") as Project[]).map((p) => p.name)).toEqual([
      " Growth ",
    ]);
  });

  it("opens the KPI editor for the card's project without opening the project", async () => {
    open("/projects", [project("p1"), project("p2")]);
    const cards = await screen.findAllByRole("link");
    const second = cards.find((card) => card.getAttribute("data-project") === "p2")!;
    fireEvent.click(within(second).getByRole("button", { name: "KPI" }));
    const editor = await screen.findByTestId("kpi-dialog");
    expect(editor.getAttribute("data-project")).toBe("p2");
    expect(where()).toBe("/projects");
  });

  it("deletes a project with its KPIs and their values and returns to the list", async () => {
    open(
      "/projects/p1",
      [project("p1"), project("p2")],
      [kpi("a", { projectId: "p1" }), kpi("b", { projectId: "p1" }), kpi("c", { projectId: "p2" })],
    );
    writeValue(host, "2026-05-01", "a", 1);
    writeValue(host, "2026-05-01", "c", 2);
    fireEvent.click(await screen.findByRole("button", { name: "Delete" }));
    const dialog = await screen.findByTestId("delete-project-dialog");
    expect(dialog.textContent).toContain("Delete p1 and all its KPIs? This cannot be undone.");
    const cancel = within(dialog).getByRole("button", { name: "Cancel" });
    expect(cancel.getAttribute("data-variant")).toBe("ghost");
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: "Delete" })));
    await waitFor(() => expect(where()).toBe("/projects"));
    expect((host.readJson("zelvanor/projects.json") as Project[]).map((p) => p.id)).toEqual(["p2"]);
    const kpis = host.readJson("zelvanor/kpi-definitions.json") as KpiDefinition[];
    expect(kpis.map((k) => k.id)).toEqual(["c"]);
    expect(host.list("zelvanor/entries").map((name) => name.split("_")[1])).toEqual(["c"]);
  });

  it("shows the counts of a project's ratings on its page", async () => {
    open(
      "/projects/p1",
      [project("p1")],
      [
        kpi("on", { projectId: "p1", target: 10 }),
        kpi("risk", { projectId: "p1", target: 10 }),
        kpi("off", { projectId: "p1", target: 10 }),
        kpi("none", { projectId: "p1", target: 10 }),
      ],
    );
    const day = todayKey();
    writeValue(host, day, "on", 10);
    writeValue(host, day, "risk", 9.5);
    writeValue(host, day, "off", 1);
    const pills = await waitFor(() => {
      const found = document.querySelector("[data-slot=project-pills]");
      expect(found?.textContent).toContain("Off Track");
      return found!;
    });
    expect([...pills.children].map((pill) => pill.textContent)).toEqual([
      "4 KPIs",
      "1 On Track",
      "1 At Risk",
      "1 Off Track",
    ]);
  });
});
