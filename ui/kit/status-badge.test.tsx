import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { StatusBadge } from "./status-badge";
import { StatusDot } from "./status-dot";
import { initI18n, setLanguage } from "../i18n/i18n";

beforeAll(() => initI18n("en"));

afterEach(async () => {
  cleanup();
  await act(() => setLanguage("en"));
});

describe("StatusBadge", () => {
  it.each([
    ["on-track", "On track", "text-emerald", "bg-emerald/20"],
    ["at-risk", "At risk", "text-amber", "bg-amber/20"],
    ["off-track", "Off track", "text-red", "bg-red/20"],
    ["broken", "Broken", "text-red", "bg-red/20"],
    ["sideways", "Off track", "text-red", "bg-red/20"],
  ])("%s reads %j in %s", (status, text, textClass, bgClass) => {
    const { container } = render(<StatusBadge status={status} />);
    const badge = container.querySelector("[data-slot=badge]") as HTMLElement;
    expect(badge.textContent).toBe(text);
    expect(badge.getAttribute("data-variant")).toBe("outline");
    expect(badge.className.split(" ")).toEqual(
      expect.arrayContaining([textClass, bgClass, "uppercase", "text-2xs", "border-0"]),
    );
    expect(badge.className).not.toContain("text-foreground");
  });

  it("speaks the interface language", async () => {
    await act(() => setLanguage("de"));
    const { container } = render(<StatusBadge status="at-risk" />);
    expect(container.textContent).toBe("Gefährdet");
  });
});

describe("StatusDot", () => {
  it.each([
    ["on-track", "bg-emerald", "glow-green"],
    ["at-risk", "bg-amber", "glow-amber"],
    ["off-track", "bg-red", "glow-red"],
    ["broken", "bg-red", "glow-red"],
    ["unknown", "bg-red", "glow-red"],
  ])("%s is a pulsing %s dot with %s", (status, dot, glow) => {
    const { container } = render(<StatusDot status={status} />);
    const element = container.firstElementChild as HTMLElement;
    expect(element.className.split(" ")).toEqual(expect.arrayContaining(["status-dot", dot, glow]));
  });
});
