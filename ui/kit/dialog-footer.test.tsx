import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { Button } from "./button";
import { DialogFooter } from "./dialog-footer";
import { initI18n } from "../i18n/i18n";

beforeAll(() => initI18n("en"));
afterEach(cleanup);

describe("DialogFooter", () => {
  it("leads with a Cancel button that calls its handler and never submits the form", () => {
    const cancelled = vi.fn();
    const submitted = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={submitted}>
        <DialogFooter cancel={{ onClick: cancelled }}>
          <Button type="submit">Save</Button>
        </DialogFooter>
      </form>,
    );
    const buttons = screen.getAllByRole("button").map((button) => button.textContent);
    expect(buttons).toEqual(["Cancel", "Save"]);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(cancelled).toHaveBeenCalledOnce();
    expect(submitted).not.toHaveBeenCalled();
  });

  it("has no Cancel button unless asked, and keeps a disabled one from answering", () => {
    const cancelled = vi.fn();
    const { rerender } = render(<DialogFooter>Only</DialogFooter>);
    expect(screen.queryByRole("button")).toBeNull();
    rerender(<DialogFooter cancel={{ disabled: true, onClick: cancelled }} />);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(cancelled).not.toHaveBeenCalled();
  });
});
