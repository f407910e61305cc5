import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../../bridge/os", () => ({ locale: async () => "en-US" }));
vi.mock("../../store/mutations", () => ({ recordEntry: vi.fn(async () => {}) }));

import { initI18n, setLanguage } from "../../i18n/i18n";
import { recordEntry } from "../../store/mutations";
import { EntryValueDialog } from "./entry-value-dialog";

beforeAll(() => initI18n("en"));

afterEach(async () => {
  cleanup();
  vi.mocked(recordEntry).mockClear();
  await act(() => setLanguage("en"));
});

const KPI = { id: "k", name: "Revenue", unit: "EUR" };

async function submit(language: "en" | "de", initialValue: number | undefined, typed?: string) {
  await act(() => setLanguage(language));
  const onOpenChange = vi.fn();
  render(
    <EntryValueDialog
      kpi={KPI}
      open
      onOpenChange={onOpenChange}
      date="2026-03-05"
      initialValue={initialValue}
    />,
  );
  const field = screen.getByRole("textbox");
  if (typed !== undefined) fireEvent.change(field, { target: { value: typed } });
  await act(async () => fireEvent.submit(field.closest("form")!));
  return { field, onOpenChange };
}

describe("EntryValueDialog", () => {
  it.each([
    ["de", 1.234, undefined, 1.234],
    ["de", 1.234, "1,2345", 1.2345],
    ["de", 1.234, "1,235", 1.235],
    ["de", undefined, "1.234", 1234],
    ["en", 1234.5, undefined, 1234.5],
    ["en", 1234.5, "1234.75", 1234.75],
    ["en", 1e21, undefined, 1e21],
    ["en", undefined, "-5", -5],
  ] as const)("in %s, %s edited to %j saves %d", async (language, initial, typed, saved) => {
    const { onOpenChange } = await submit(language, initial, typed);
    // An edit asks the store to refuse a value that is gone meanwhile.
    expect(recordEntry).toHaveBeenCalledWith("k", "2026-03-05", saved, {
      editing: initial !== undefined,
    });
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });

  it("prefills the stored value in the language's format", async () => {
    await act(() => setLanguage("de"));
    render(<EntryValueDialog kpi={KPI} open onOpenChange={() => {}} initialValue={1.234} />);
    expect((screen.getByRole("textbox") as HTMLInputElement).value).toBe("1,234");
  });

  it.each(["", "   ", "abc", "Infinity"])("refuses %j and writes nothing", async (typed) => {
    const { onOpenChange } = await submit("en", undefined, typed);
    expect(screen.getByRole("alert").textContent).toBe("Not a valid number");
    expect(recordEntry).not.toHaveBeenCalled();
    expect(onOpenChange).not.toHaveBeenCalled();
  });

  it("warns about a negative value without blocking it", async () => {
    render(<EntryValueDialog kpi={KPI} open onOpenChange={() => {}} />);
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "-3" } });
    expect(screen.getByText("Negative value — is that intended?")).toBeTruthy();
  });
});
