import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { InfoTip } from "./info-tip";

afterEach(cleanup);

describe("InfoTip", () => {
  it("is a labelled native button that shows its content on keyboard focus", async () => {
    render(<InfoTip content="Ideal = target × elapsed share" />);
    const trigger = screen.getByRole("button", { name: "Info" });
    expect(trigger.getAttribute("type")).toBe("button");
    fireEvent.focus(trigger);
    await waitFor(() =>
      expect(document.querySelector("[data-slot=info-tip-content]")?.textContent).toBe(
        "Ideal = target × elapsed share",
      ),
    );
    expect(document.querySelector("[data-slot=info-tip-content]")?.className).toContain(
      "max-w-[280px]",
    );
  });

  it("takes its own accessible name", () => {
    render(<InfoTip content="x" ariaLabel="About date tokens" />);
    expect(screen.getByRole("button", { name: "About date tokens" })).toBeTruthy();
  });
});
