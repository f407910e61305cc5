import { useState } from "react";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n, initI18n, setLanguage } from "../../i18n/i18n";
import {
  CronSchedulePicker,
  cronPresets,
  isValidCron,
  presetForCron,
} from "./cron-schedule-picker";

process.env.TZ = "Europe/Berlin";

beforeAll(() => initI18n("en"));
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  // Friday 19 June 2026, 10:00: past the weekday preset's time.
  vi.setSystemTime(new Date(2026, 5, 19, 10, 0));
});
afterEach(async () => {
  cleanup();
  vi.useRealTimers();
  await setLanguage("en");
});

function Harness({
  initial,
  onChange = () => {},
}: {
  initial: string;
  onChange?: (v: string) => void;
}) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <CronSchedulePicker
        id="cron"
        value={value}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
      <button type="button" onClick={() => setValue("0 12 * * *")}>
        outside
      </button>
    </>
  );
}

const field = () => document.getElementById("cron") as HTMLInputElement;
const trigger = () => screen.getByRole("combobox");
const line = () =>
  document.querySelector("[data-slot=cron-schedule-picker] p")?.textContent ?? null;

describe("presets and validation", () => {
  it("maps every preset both ways, trimmed, and nothing else", () => {
    for (const { id, expr } of cronPresets) expect(presetForCron(` ${expr} `)).toBe(id);
    expect(presetForCron("0  9 * * *")).toBe("custom");
    expect(presetForCron("0 9 2 * *")).toBe("custom");
  });

  it.each([
    ["0 9 * * *", true],
    ["*/5 * * * *", true],
    ["30 0 9 * * *", true],
    ["", false],
    ["   ", false],
    ["two words", false],
    ["0 9 * * * * *", false],
    ["61 * * * *", false],
    ["0 0 29 2 *", true],
    ["0 0 30 2 *", false],
    ["0 0 31 4 *", false],
  ])("%j valid: %s", (text, valid) => {
    expect(isValidCron(text)).toBe(valid);
  });
});

describe("CronSchedulePicker", () => {
  it("opens a padded preset on its choice with a disabled field and a preview", () => {
    render(<Harness initial=" 0 9 * * * " />);
    expect(trigger().textContent).toContain("Daily at 09:00");
    expect(field().disabled).toBe(true);
    expect(field().value).toBe(" 0 9 * * * ");
    expect(line()).toMatch(/^Next run: Sat, .*20.*2026.*09:00/);
  });

  it("hands on a chosen preset and previews its next weekday run", async () => {
    const onChange = vi.fn();
    render(<Harness initial="" onChange={onChange} />);
    expect(trigger().textContent).toContain("Custom…");
    expect(line()).toBeNull();
    vi.useRealTimers();
    const user = userEvent.setup();
    await user.click(trigger());
    await user.click(await screen.findByRole("option", { name: "Weekdays at 08:00" }));
    expect(onChange).toHaveBeenCalledWith("0 8 * * 1-5");
    expect(field().value).toBe("0 8 * * 1-5");
    // Real time here: the next weekday at 08:00, whatever today is.
    expect(line()).toMatch(/^Next run: (Mon|Tue|Wed|Thu|Fri), .*08:00/);
  });

  it("edits a custom text, flags an invalid one and clears the line when blank", () => {
    render(<Harness initial="0 9 2 * *" />);
    expect(field().disabled).toBe(false);
    fireEvent.change(field(), { target: { value: "every day" } });
    expect(line()).toBe("Invalid cron expression");
    fireEvent.change(field(), { target: { value: "0 0 30 2 *" } });
    expect(line()).toBe("Invalid cron expression");
    fireEvent.change(field(), { target: { value: "" } });
    expect(line()).toBeNull();
  });

  it("takes a value set from outside into the field, not the select", () => {
    render(<Harness initial="0 * * * *" />);
    fireEvent.click(screen.getByText("outside"));
    expect(field().value).toBe("0 12 * * *");
    expect(trigger().textContent).toContain("Every hour");
    expect(line()).toMatch(/12:00/);
  });

  it("previews in German", async () => {
    await act(() => setLanguage("de"));
    render(<Harness initial="0 8 * * 1-5" />);
    expect(i18n.language).toBe("de");
    expect(trigger().textContent).toContain("Werktags 08:00");
    expect(line()).toMatch(/^Nächster Run: Mo\., 22\. Juni? 2026.* 08:00/);
  });
});
