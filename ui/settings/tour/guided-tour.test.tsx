import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../store/config-store", () => ({ loadConfig: vi.fn(), updateConfig: vi.fn() }));

import { initI18n } from "../../i18n/i18n";
import { loadConfig, updateConfig } from "../../store/config-store";
import { START_TOUR_EVENT } from "../onboarding/onboarding-flow";
import { GuidedTour } from "./guided-tour";

let path = "";
function Where() {
  path = useLocation().pathname;
  return null;
}

function anchor(value: string) {
  const element = document.createElement("button");
  element.dataset.tour = value;
  element.getBoundingClientRect = () => ({ top: 10, left: 10, width: 50, height: 20 }) as DOMRect;
  document.body.append(element);
}

const start = () => act(() => void window.dispatchEvent(new Event(START_TOUR_EVENT)));
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

beforeAll(() => initI18n("en"));
beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(updateConfig).mockResolvedValue(undefined);
  render(
    <MemoryRouter initialEntries={["/reports"]}>
      <GuidedTour />
      <Where />
    </MemoryRouter>,
  );
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = "";
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("GuidedTour", () => {
  it("does nothing once completed", async () => {
    vi.mocked(loadConfig).mockResolvedValue({ tourCompleted: true });
    anchor("add-kpi");
    await start();
    await settle();
    expect(path).toBe("/reports");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("moves to the dashboard, tours the anchors on screen and completes on Escape", async () => {
    vi.mocked(loadConfig).mockResolvedValue({});
    anchor("sidebar");
    anchor("add-kpi");
    await start();
    await settle();
    expect(path).toBe("/");
    expect(screen.getByRole("dialog").textContent).toMatch(/^1 \/ 2Skip.*Your navigation/);
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    expect(screen.getByRole("dialog").textContent).toMatch(/^2 \/ 2.*Add a KPI/);
    await start(); // ignored while running
    expect(loadConfig).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(updateConfig).toHaveBeenCalledExactlyOnceWith({ tourCompleted: true });
  });

  it("gives up without completing when no anchor is on screen", async () => {
    vi.mocked(loadConfig).mockResolvedValue({});
    await start();
    await act(() => vi.advanceTimersByTimeAsync(2600));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(updateConfig).not.toHaveBeenCalled();
  });
});
