import { cleanup, render, screen } from "@testing-library/react";
import { FolderIcon } from "lucide-react";
import { afterEach, describe, expect, it } from "vitest";
import { EmptyState } from "./empty-state";

afterEach(cleanup);

describe("EmptyState", () => {
  it("without description and action shows only the tile and the title, in a glass card", () => {
    const { container } = render(<EmptyState icon={FolderIcon} title="No projects yet" />);
    const card = container.querySelector("[data-slot=card]") as HTMLElement;
    expect(card.className).toContain("glass");
    const block = container.querySelector("[data-slot=empty-state]") as HTMLElement;
    expect(block.children).toHaveLength(2);
    expect(block.textContent).toBe("No projects yet");
    expect(block.querySelector("svg")).not.toBeNull();
  });

  it("plain shows description and actions without a card, in the purple accent", () => {
    const { container } = render(
      <EmptyState
        icon={FolderIcon}
        title="Nothing logged"
        description="Runs appear here."
        action={<button type="button">Run now</button>}
        variant="plain"
        accent="purple"
        className="py-12"
      />,
    );
    expect(container.querySelector("[data-slot=card]")).toBeNull();
    expect(screen.getByText("Runs appear here.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Run now" })).toBeTruthy();
    const block = container.querySelector("[data-slot=empty-state]") as HTMLElement;
    expect(block.className).toContain("py-12");
    expect(block.querySelector(".text-purple")).not.toBeNull();
  });
});
