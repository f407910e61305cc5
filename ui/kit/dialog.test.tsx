import { useState } from "react";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "./dialog";

afterEach(cleanup);

function Owner({
  busy = false,
  showCloseButton,
  asked = () => {},
}: {
  busy?: boolean;
  showCloseButton?: boolean;
  asked?: (open: boolean) => void;
}) {
  const [open, setOpen] = useState(true);
  const onOpenChange = (next: boolean) => {
    asked(next);
    if (!busy) setOpen(next);
  };
  return (
    <>
      <Dialog open={open} onOpenChange={onOpenChange}>
        <DialogContent className="glass-strong sm:max-w-lg" showCloseButton={showCloseButton}>
          <DialogHeader>
            <DialogTitle>New KPI</DialogTitle>
          </DialogHeader>
          <input aria-label="Name" />
        </DialogContent>
      </Dialog>
      <output data-testid="state">{open ? "open" : "closed"}</output>
    </>
  );
}

const dialog = () => screen.queryByRole("dialog");

describe("Dialog", () => {
  it("is labelled by its title and carries the caller's panel class instead of its background", () => {
    render(<Owner />);
    const content = screen.getByRole("dialog", { name: "New KPI" });
    expect(content.getAttribute("data-slot")).toBe("dialog-content");
    expect(content.className).toContain("glass-strong");
    expect(content.className).not.toContain("bg-popover");
    expect(content.className).toContain("sm:max-w-lg");
    expect(content.className).not.toContain("sm:max-w-sm");
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("New KPI");
  });

  it("asks to close on Escape, and an owner that is busy keeps it open", async () => {
    const asked = vi.fn();
    render(<Owner busy asked={asked} />);
    fireEvent.keyDown(screen.getByLabelText("Name"), { key: "Escape" });
    expect(asked).toHaveBeenCalledWith(false);
    expect(screen.getByTestId("state").textContent).toBe("open");
    expect(dialog()).not.toBeNull();
  });

  it("closes through the X button with its fixed screen-reader text", async () => {
    const asked = vi.fn();
    render(<Owner asked={asked} />);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(asked).toHaveBeenCalledWith(false);
    expect(screen.getByTestId("state").textContent).toBe("closed");
    await waitFor(() => expect(dialog()).toBeNull());
  });

  it("has no X button when showCloseButton is false", () => {
    render(<Owner showCloseButton={false} />);
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
  });

  // Opened without a Trigger, with a field that takes focus at once: the cases where the
  // primitive alone would leave focus on the document.
  function Opener({ mountOnlyWhileOpen }: { mountOnlyWhileOpen: boolean }) {
    const [open, setOpen] = useState(false);
    const dialog = (
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent>
          <DialogTitle>Add value</DialogTitle>
          <input aria-label="Value" autoFocus />
        </DialogContent>
      </Dialog>
    );
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          Add value
        </button>
        {(open || !mountOnlyWhileOpen) && dialog}
      </>
    );
  }

  it.each([true, false])(
    "returns focus to the control that opened it (mounted only while open: %s)",
    async (mountOnlyWhileOpen) => {
      render(<Opener mountOnlyWhileOpen={mountOnlyWhileOpen} />);
      const opener = screen.getByRole("button", { name: "Add value" });
      opener.focus();
      fireEvent.click(opener);
      await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("Value")));
      fireEvent.keyDown(screen.getByLabelText("Value"), { key: "Escape" });
      await waitFor(() => expect(dialog()).toBeNull());
      await waitFor(() => expect(document.activeElement).toBe(opener));
    },
  );
});
