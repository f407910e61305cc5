import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { SegmentedControl } from "./segmented-control";

afterEach(cleanup);

const RANGES = [
  { value: 7, label: "7d" },
  { value: 30, label: "30d", accent: "purple" as const },
  { value: 90, label: "90d" },
];

describe("SegmentedControl", () => {
  it("marks exactly the option equal to value and reports every click, also a repeat", () => {
    const onChange = vi.fn();
    render(
      <SegmentedControl
        options={RANGES}
        value={30}
        onChange={onChange}
        size="sm"
        aria-label="Range"
      />,
    );
    const group = screen.getByRole("radiogroup", { name: "Range" });
    const radios = screen.getAllByRole("radio");
    expect(group.contains(radios[0])).toBe(true);
    expect(radios.map((r) => r.getAttribute("aria-checked"))).toEqual(["false", "true", "false"]);
    expect(radios[1].className).toContain("text-purple");
    expect(radios[0].className).toContain("text-muted-foreground");

    fireEvent.click(radios[1]);
    fireEvent.click(radios[2]);
    expect(onChange.mock.calls).toEqual([[30], [90]]);
  });

  it("compares values exactly and shows none selected when nothing matches", () => {
    render(
      <SegmentedControl
        options={[
          { value: "30", label: "text thirty" },
          { value: "x", label: "x" },
        ]}
        value={"y"}
        onChange={() => {}}
        itemClassName="flex-1"
      />,
    );
    const radios = screen.getAllByRole("radio");
    expect(radios.every((r) => r.getAttribute("aria-checked") === "false")).toBe(true);
    expect(radios.every((r) => r.getAttribute("type") === "button")).toBe(true);
    expect(radios[0].className).toContain("flex-1");
  });
});
