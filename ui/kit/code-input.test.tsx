import { useState } from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CodeInput } from "./code-input";
import { CodeTextarea } from "./code-textarea";

afterEach(cleanup);

// A form that owns the field's text the way the KPI editor does.
function Owner({
  field,
  onChangeSeen,
  onBlurSeen,
}: {
  field: "input" | "textarea";
  onChangeSeen: (value: string) => void;
  onBlurSeen: (value: string) => void;
}) {
  const [text, setText] = useState("");
  const props = {
    "aria-label": "command",
    value: text,
    spellCheck: true,
    autoComplete: "on",
    onChange: (event: { target: { value: string } }) => {
      onChangeSeen(event.target.value);
      setText(event.target.value);
    },
    onBlur: (event: { currentTarget: { value: string } }) => onBlurSeen(event.currentTarget.value),
  };
  return (
    <>
      {field === "input" ? <CodeInput {...props} /> : <CodeTextarea {...props} />}
      <output data-testid="state">{text}</output>
    </>
  );
}

describe.each(["input", "textarea"] as const)("code field (%s)", (field) => {
  function setup() {
    const onChangeSeen = vi.fn();
    const onBlurSeen = vi.fn();
    render(<Owner field={field} onChangeSeen={onChangeSeen} onBlurSeen={onBlurSeen} />);
    const element = screen.getByLabelText("command") as HTMLInputElement | HTMLTextAreaElement;
    return { element, onChangeSeen, onBlurSeen };
  }

  it("cleans pasted typography on blur with exactly one change, before the owner's blur", () => {
    const { element, onChangeSeen, onBlurSeen } = setup();
    fireEvent.change(element, { target: { value: "echo \u201Chi\u201D \u2013 ok\u2026" } });
    onChangeSeen.mockClear();

    fireEvent.blur(element);

    expect(onChangeSeen).toHaveBeenCalledTimes(1);
    expect(onChangeSeen).toHaveBeenCalledWith('echo "hi" - ok...');
    expect(onBlurSeen).toHaveBeenCalledWith('echo "hi" - ok...');
    expect(screen.getByTestId("state").textContent).toBe('echo "hi" - ok...');
  });

  it("sends no change when the text has nothing to clean", () => {
    const { element, onChangeSeen, onBlurSeen } = setup();
    fireEvent.change(element, { target: { value: "curl -s 'https://x.test/a?b=1'" } });
    onChangeSeen.mockClear();

    fireEvent.blur(element);

    expect(onChangeSeen).not.toHaveBeenCalled();
    expect(onBlurSeen).toHaveBeenCalledTimes(1);
  });

  it("keeps spelling and completion helpers off whatever the caller passes", () => {
    const { element } = setup();
    expect(element.getAttribute("spellcheck")).toBe("false");
    expect(element.getAttribute("autocomplete")).toBe("off");
    expect(element.getAttribute("autocorrect")).toBe("off");
    expect(element.getAttribute("autocapitalize")).toBe("off");
    expect(element.getAttribute("data-gramm")).toBe("false");
    expect(element.className).toContain("font-mono");
  });
});
