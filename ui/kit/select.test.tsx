import { useState } from "react";
import { cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./select";

afterEach(cleanup);

const LABELS: Record<string, string> = { dark: "Dark", light: "Light", system: "System" };

function ThemeSelect({ onValueChange }: { onValueChange: (value: string) => void }) {
  const [value, setValue] = useState("dark");
  return (
    <Select
      value={value}
      onValueChange={(next) => {
        if (!next) return;
        onValueChange(next as string);
        setValue(next as string);
      }}
    >
      <SelectTrigger aria-label="Theme" className="glass w-40">
        <SelectValue>{(current: string) => LABELS[current]}</SelectValue>
      </SelectTrigger>
      <SelectContent>
        {Object.entries(LABELS).map(([key, label]) => (
          <SelectItem key={key} value={key}>
            {label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

describe("Select", () => {
  it("shows the current value through the label function and reports a chosen item", async () => {
    const onValueChange = vi.fn();
    render(<ThemeSelect onValueChange={onValueChange} />);
    const trigger = screen.getByRole("combobox", { name: "Theme" });
    expect(trigger.textContent).toContain("Dark");
    expect(trigger.className).toContain("glass");
    expect(trigger.className).not.toContain("border-input");

    const user = userEvent.setup();
    await user.click(trigger);
    const option = await screen.findByRole("option", { name: "Light" });
    expect(option.getAttribute("data-slot")).toBe("select-item");
    await user.click(option);

    expect(onValueChange).toHaveBeenCalledWith("light");
    await waitFor(() => expect(trigger.textContent).toContain("Light"));
  });
});
