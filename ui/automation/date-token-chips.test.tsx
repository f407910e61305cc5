import { useRef, useState } from "react";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { initI18n } from "../i18n/i18n";
import { DateTokenChips } from "./date-token-chips";

beforeAll(() => initI18n("en"));
afterEach(cleanup);

/** A controlled field, as the KPI editor has: it only changes through its onChange. */
function Form({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  const ref = useRef<HTMLInputElement>(null);
  return (
    <>
      <input aria-label="url" ref={ref} value={value} onChange={(e) => setValue(e.target.value)} />
      <output>{value}</output>
      <DateTokenChips targetRef={ref} />
    </>
  );
}

describe("DateTokenChips", () => {
  it("replaces the selection with the token, as typing would, and puts the caret after it", async () => {
    render(<Form initial="from=X&to=Y" />);
    const field = screen.getByLabelText("url") as HTMLInputElement;
    field.setSelectionRange(5, 6);
    fireEvent.click(screen.getByText("{{firstDayOfMonth}}"));
    expect(screen.getByRole("status").textContent).toBe("from={{firstDayOfMonth}}&to=Y");
    await waitFor(() => expect(document.activeElement).toBe(field));
    expect(field.selectionStart).toBe(5 + "{{firstDayOfMonth}}".length);
  });

  it("shows each token with its value and description", () => {
    render(<Form initial="" />);
    const chip = screen.getByText("{{today}}").closest("button") as HTMLButtonElement;
    expect(chip.title).toMatch(/^\{\{today\}\} → \d{4}-\d{2}-\d{2}\nToday's date$/);
    expect(
      screen.getAllByRole("button").filter((b) => b.textContent?.startsWith("{{")),
    ).toHaveLength(15);
  });
});
