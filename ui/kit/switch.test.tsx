import { useState } from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Switch } from "./switch";

afterEach(cleanup);

describe("Switch", () => {
  it("reports the opposite state and changes nothing until the owner passes it back", () => {
    const onCheckedChange = vi.fn();
    render(<Switch checked={false} onCheckedChange={onCheckedChange} aria-label="Reminders" />);
    const toggle = screen.getByRole("switch", { name: "Reminders" });
    fireEvent.click(toggle);
    expect(onCheckedChange).toHaveBeenCalledWith(true);
    expect(toggle.getAttribute("aria-checked")).toBe("false");
  });

  it("follows an owner that stores the reported state, in its accent colour", () => {
    function Owner() {
      const [on, setOn] = useState(false);
      return <Switch checked={on} onCheckedChange={setOn} accent="amber" aria-label="Daily" />;
    }
    render(<Owner />);
    const toggle = screen.getByRole("switch", { name: "Daily" });
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-checked")).toBe("true");
    expect(toggle.className).toContain("bg-amber/30");
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-checked")).toBe("false");
  });

  it("ignores clicks while disabled", () => {
    const onCheckedChange = vi.fn();
    render(<Switch checked onCheckedChange={onCheckedChange} disabled aria-label="Off" />);
    fireEvent.click(screen.getByRole("switch"));
    expect(onCheckedChange).not.toHaveBeenCalled();
  });
});
