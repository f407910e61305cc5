import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US" }));
vi.mock("../../store/mutations", () => ({ updateKpi: vi.fn(async () => {}) }));

import { initI18n } from "../../i18n/i18n";
import { getToasts } from "../../shell/toast";
import { updateKpi } from "../../store/mutations";
import { project } from "../../testing/workspace-fixtures";
import { MoveKpiMenu } from "./move-kpi-menu";

beforeAll(() => initI18n("en"));
afterEach(() => {
  cleanup();
  vi.mocked(updateKpi).mockClear();
});

const PROJECTS = [{ ...project("p1"), name: "Growth" }];

function openMenu(projectId: string | null) {
  render(<MoveKpiMenu kpi={{ id: "k", projectId }} projects={PROJECTS} />);
  fireEvent.click(screen.getByRole("button", { name: "Move to…" }));
  return screen.getByRole("menu");
}

describe("MoveKpiMenu", () => {
  it("marks the current scope and only closes when it is chosen", () => {
    const menu = openMenu(null);
    const company = screen.getByRole("menuitem", { name: "Company-wide" });
    expect(company.getAttribute("aria-disabled")).toBe("true");
    expect(company.querySelector("svg")).not.toBeNull();
    expect(screen.getByRole("menuitem", { name: "Growth" }).querySelector("svg")).toBeNull();
    fireEvent.click(company);
    expect(menu.isConnected).toBe(false);
    expect(updateKpi).not.toHaveBeenCalled();
  });

  it.each([
    [null, "Growth", { projectId: "p1" }],
    ["p1", "Company-wide", { projectId: null }],
  ])("moves a KPI of %s to %s", async (from, label, patch) => {
    openMenu(from);
    await act(async () => fireEvent.click(screen.getByRole("menuitem", { name: label })));
    expect(updateKpi).toHaveBeenCalledWith("k", patch);
    await waitFor(() => expect(getToasts()[0]?.title).toBe(`Moved to ${label}`));
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Move to…" })),
    );
  });

  it("gives focus back to its trigger on Escape", () => {
    const menu = openMenu(null);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(menu.isConnected).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Move to…" }));
  });

  it("stays open while its own list scrolls and closes on a scroll of the document", () => {
    const menu = openMenu(null);
    fireEvent.scroll(menu);
    fireEvent.scroll(screen.getByRole("menuitem", { name: "Growth" }));
    expect(menu.isConnected).toBe(true);
    fireEvent.scroll(document.body);
    expect(menu.isConnected).toBe(false);
  });
});
