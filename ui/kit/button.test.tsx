import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Button } from "./button";

afterEach(cleanup);

describe("Button", () => {
  it("is a native button carrying its slot, variant and size, with the caller's class last", () => {
    render(
      <Button variant="cyan" size="cta" className="h-10" title="Create">
        Create
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Create" });
    expect(button.tagName).toBe("BUTTON");
    expect(button.getAttribute("type")).toBe("button");
    expect(button.getAttribute("data-slot")).toBe("button");
    expect(button.getAttribute("data-variant")).toBe("cyan");
    expect(button.className).toContain("text-cyan");
    expect(button.className).toContain("h-10");
    expect(button.className).not.toContain("h-9");
  });

  it("draws another element with the same look through render", () => {
    render(
      <Button variant="purple" render={<a href="/projects?new=1" />}>
        New project
      </Button>,
    );
    const link = screen.getByRole("link", { name: "New project" });
    expect(link.getAttribute("href")).toBe("/projects?new=1");
    expect(link.className).toContain("text-purple");
    expect(link.getAttribute("data-slot")).toBe("button");
  });
});
