import { useState } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { DatePicker } from "./date-picker";
import { initI18n, setLanguage } from "../i18n/i18n";

beforeAll(() => initI18n("en"));

afterEach(async () => {
  cleanup();
  await act(() => setLanguage("en"));
});

function Owner({ initial, onChange }: { initial: string; onChange?: (day: string) => void }) {
  const [day, setDay] = useState(initial);
  return (
    <>
      <DatePicker
        value={day}
        onChange={(next) => {
          onChange?.(next);
          setDay(next);
        }}
      />
      <output data-testid="owner">{day}</output>
    </>
  );
}

const trigger = () => document.querySelector("[data-slot=date-picker]") as HTMLElement;
const popup = () => document.querySelector("[data-slot=date-picker-content]");
const title = () => document.querySelector("[data-slot=date-picker-title]")?.textContent;
const shownDays = () =>
  Array.from(document.querySelectorAll<HTMLElement>("[data-day]")).map((b) => b.dataset.day);
const weekdays = () =>
  Array.from(document.querySelectorAll("[data-slot=date-picker-weekday]")).map(
    (d) => d.textContent,
  );

async function open() {
  fireEvent.click(trigger());
  await waitFor(() => expect(popup()).not.toBeNull());
}

describe("DatePicker", () => {
  it("shows the day in the interface language's numeric form", async () => {
    render(<Owner initial="2026-12-14" />);
    expect(trigger().textContent).toBe("12/14/2026");
    await act(() => setLanguage("de"));
    expect(trigger().textContent).toBe("14.12.2026");
  });

  it("lays February 2026 out from Monday 26 January to Sunday 8 March", async () => {
    render(<Owner initial="2026-02-10" />);
    await open();
    expect(title()).toBe("February 2026");
    expect(weekdays()).toEqual(["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    const days = shownDays();
    expect(days).toHaveLength(42);
    expect([days[0], days[41]]).toEqual(["2026-01-26", "2026-03-08"]);
  });

  it("names months and weekdays in German and re-renders on a language switch", async () => {
    await act(() => setLanguage("de"));
    render(<Owner initial="2026-03-10" />);
    await open();
    expect(title()).toBe("März 2026");
    expect(weekdays()).toEqual(["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"]);
    expect(trigger().textContent).toBe("10.03.2026");
    await act(() => setLanguage("en"));
    expect(title()).toBe("March 2026");
    expect(weekdays()[0]).toBe("Mon");
  });

  it("picks a neighbouring month's day, closes, and reopens on the month last shown", async () => {
    const onChange = vi.fn();
    render(<Owner initial="2026-02-10" onChange={onChange} />);
    await open();
    fireEvent.click(document.querySelector('[data-day="2026-03-02"]') as HTMLElement);
    expect(onChange).toHaveBeenCalledWith("2026-03-02");
    expect(screen.getByTestId("owner").textContent).toBe("2026-03-02");
    await waitFor(() => expect(popup()).toBeNull());

    await open();
    expect(title()).toBe("February 2026");
    expect(document.querySelector('[data-day="2026-03-02"]')?.getAttribute("aria-pressed")).toBe(
      "true",
    );
  });

  it("pages months without limit and keeps the paged month between openings", async () => {
    render(<Owner initial="2026-01-15" />);
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Previous month" }));
    expect(title()).toBe("December 2025");
    for (let i = 0; i < 14; i++)
      fireEvent.click(screen.getByRole("button", { name: "Next month" }));
    expect(title()).toBe("February 2027");
    fireEvent.keyDown(popup() as Element, { key: "Escape" });
    await waitFor(() => expect(popup()).toBeNull());
    await open();
    expect(title()).toBe("February 2027");
  });
});
