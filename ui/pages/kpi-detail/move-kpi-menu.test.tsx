import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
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

const PROJECTS = [
  { ...project("p1"), name: "Growth" },
  { ...project("p2"), name: "Ops" },
  { ...project("p3"), name: "Sales" },
];

const trigger = () => screen.getByRole("button", { name: "Move to…" });
const highlighted = () => document.activeElement?.textContent;

async function openMenu(projectId: string | null) {
  const user = userEvent.setup();
  render(<MoveKpiMenu kpi={{ id: "k", projectId }} projects={PROJECTS} />);
  await user.click(trigger());
  return { user, menu: await screen.findByRole("menu") };
}

/** Opens the menu from the keyboard, as a user tabbing to its trigger would. */
async function openByKeyboard(projectId: string | null) {
  const user = userEvent.setup();
  render(<MoveKpiMenu kpi={{ id: "k", projectId }} projects={PROJECTS} />);
  trigger().focus();
  await user.keyboard("{Enter}");
  const menu = await screen.findByRole("menu");
  return { user, menu };
}

describe("MoveKpiMenu", () => {
  it("marks the current scope and only closes when it is chosen", async () => {
    const { user, menu } = await openMenu(null);
    expect(trigger().getAttribute("aria-haspopup")).toBe("menu");
    expect(trigger().getAttribute("aria-expanded")).toBe("true");
    const company = screen.getByRole("menuitem", { name: "Company-wide" });
    expect(company.getAttribute("aria-disabled")).toBe("true");
    expect(company.querySelector("svg")).not.toBeNull();
    expect(screen.getByRole("menuitem", { name: "Growth" }).querySelector("svg")).toBeNull();
    await user.click(company);
    await waitFor(() => expect(menu.isConnected).toBe(false));
    expect(updateKpi).not.toHaveBeenCalled();
  });

  it.each([
    [null, "Growth", { projectId: "p1" }],
    ["p1", "Company-wide", { projectId: null }],
  ])("moves a KPI of %s to %s by a click", async (from, label, patch) => {
    const { user } = await openMenu(from);
    await user.click(screen.getByRole("menuitem", { name: label }));
    expect(updateKpi).toHaveBeenCalledWith("k", patch);
    await waitFor(() => expect(getToasts()[0]?.title).toBe(`Moved to ${label}`));
    await waitFor(() => expect(document.activeElement).toBe(trigger()));
  });

  // Each path starts from the menu opened by Enter, which highlights the first scope the KPI
  // can move to. The current scope can still be reached; choosing it only closes the menu.
  it.each([
    ["Enter alone", "", "Growth", "p1"],
    ["Down", "{ArrowDown}", "Ops", "p2"],
    ["End", "{End}", "Sales", "p3"],
    ["End, then Home", "{End}{Home}", "Company-wide", undefined],
    ["Down past the end", "{End}{ArrowDown}", "Company-wide", undefined],
    ["typing a name's start", "s", "Sales", "p3"],
  ])("chooses by keyboard: %s, then Enter", async (_, keys, label, projectId) => {
    const { user, menu } = await openByKeyboard(null);
    await waitFor(() => expect(highlighted()).toBe("Growth"));
    if (keys) await user.keyboard(keys);
    await waitFor(() => expect(highlighted()).toBe(label));
    await user.keyboard("{Enter}");
    await waitFor(() => expect(menu.isConnected).toBe(false));
    if (projectId) expect(updateKpi).toHaveBeenCalledWith("k", { projectId });
    else expect(updateKpi).not.toHaveBeenCalled();
    await waitFor(() => expect(document.activeElement).toBe(trigger()));
  });

  it("keeps the menu open on arrow keys and closes it on Escape, focus back on the trigger", async () => {
    const { user, menu } = await openByKeyboard(null);
    await user.keyboard("{ArrowDown}{ArrowUp}");
    expect(menu.isConnected).toBe(true);
    await user.keyboard("{Escape}");
    await waitFor(() => expect(menu.isConnected).toBe(false));
    expect(document.activeElement).toBe(trigger());
    expect(updateKpi).not.toHaveBeenCalled();
  });

  it("stays open while its own list scrolls and closes on a scroll of the document", async () => {
    const { menu } = await openMenu(null);
    fireEvent.scroll(menu);
    fireEvent.scroll(screen.getByRole("menuitem", { name: "Growth" }));
    expect(menu.isConnected).toBe(true);
    fireEvent.scroll(document);
    await waitFor(() => expect(menu.isConnected).toBe(false));
  });
});
