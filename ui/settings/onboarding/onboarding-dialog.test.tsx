import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../store/config-store", () => ({ loadConfig: vi.fn(), updateConfig: vi.fn() }));
vi.mock("../../templates/apply-template-pack", () => ({ applyTemplatePack: vi.fn() }));

import { initI18n, setLanguage } from "../../i18n/i18n";
import { applyTemplatePack } from "../../templates/apply-template-pack";
import { dismissToast, getToasts } from "../../shell/toast";
import { updateConfig } from "../../store/config-store";
import type { FirstKpiDraft } from "./first-kpi-draft";
import { OnboardingDialog } from "./onboarding-dialog";

let onClose: ReturnType<typeof vi.fn<() => void>>;
let onComplete: ReturnType<typeof vi.fn<(values: { kpi: FirstKpiDraft }) => Promise<void>>>;

function show() {
  return render(
    <OnboardingDialog open initialLanguage="auto" onClose={onClose} onComplete={onComplete} />,
  );
}

const dialog = () => screen.getByTestId("onboarding-dialog");
const step = () => dialog().querySelector("[data-step]")!.getAttribute("data-step");
const button = (name: string) => within(dialog()).getByRole("button", { name });
const finishButton = () =>
  within(dialog()).getByRole("button", { name: /Create KPI|KPI erstellen/ });

function toFirstKpi() {
  fireEvent.click(button("Next"));
  fireEvent.click(button("Next"));
}

function type(label: string, text: string) {
  const field = within(dialog()).getByLabelText(label);
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

beforeAll(() => initI18n("en"));
beforeEach(() => {
  onClose = vi.fn();
  onComplete = vi.fn(async () => {});
  vi.mocked(updateConfig).mockResolvedValue(undefined);
});
afterEach(async () => {
  cleanup();
  for (const t of getToasts()) dismissToast(t.id);
  await setLanguage("en");
  vi.clearAllMocks();
});

describe("OnboardingDialog", () => {
  it("starts on the welcome step with back disabled and moves both ways", () => {
    show();
    expect(step()).toBe("0");
    expect(button("Back").hasAttribute("disabled")).toBe(true);
    toFirstKpi();
    expect(step()).toBe("2");
    fireEvent.click(button("Back"));
    expect(step()).toBe("1");
  });

  it("asks to close on Escape and creates nothing", () => {
    show();
    fireEvent.keyDown(dialog(), { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it("checks the form only once a field was left, and finishes once for a double click", async () => {
    show();
    toFirstKpi();
    expect(finishButton().hasAttribute("disabled")).toBe(true);
    expect(finishButton().parentElement!.getAttribute("title")).toBe(
      "Please fill in all required fields",
    );
    expect(within(dialog()).queryByText("Name is required")).toBeNull();
    type("Name", "  ");
    type("Target", "0");
    expect(within(dialog()).getByText("Name is required")).toBeTruthy();
    expect(within(dialog()).getByText("Target must be a number greater than 0")).toBeTruthy();
    type("Target", "");
    expect(within(dialog()).getByText("Target is required")).toBeTruthy();

    let settle!: () => void;
    onComplete.mockImplementation(() => new Promise<void>((resolve) => (settle = resolve)));
    type("Name", " Revenue ");
    type("Target", "120");
    fireEvent.click(finishButton());
    fireEvent.click(finishButton());
    expect(onComplete).toHaveBeenCalledExactlyOnceWith({
      kpi: { name: " Revenue ", target: "120", unit: "", direction: "up", period: "year" },
    });
    await act(async () => settle());
    expect(finishButton().hasAttribute("disabled")).toBe(false);
  });

  it("keeps its step and form when the interface language changes", async () => {
    const { rerender } = show();
    toFirstKpi();
    type("Name", "Umsatz");
    await act(() => setLanguage("de"));
    rerender(
      <OnboardingDialog open initialLanguage="de" onClose={onClose} onComplete={onComplete} />,
    );
    expect(step()).toBe("2");
    expect((within(dialog()).getByLabelText("Name") as HTMLInputElement).value).toBe("Umsatz");
    expect(finishButton().textContent).toContain("KPI erstellen");
  });

  it("ends onboarding when a template pack is applied from the last step", async () => {
    vi.mocked(applyTemplatePack).mockResolvedValue(5);
    show();
    toFirstKpi();
    fireEvent.click(button("Use a template"));
    const pack = await screen.findByText("Freelancer");
    fireEvent.click(within(pack.closest("[data-pack]") as HTMLElement).getByRole("button"));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(applyTemplatePack).toHaveBeenCalledWith("freelancer");
    expect(onComplete).not.toHaveBeenCalled();
  });
});

describe("chooseLanguage", () => {
  it("stores the choice and then switches the interface", async () => {
    const { i18n } = await import("../../i18n/i18n");
    const { chooseLanguage } = await import("./language-step");
    await chooseLanguage("de");
    expect(updateConfig).toHaveBeenCalledExactlyOnceWith({ language: "de" });
    expect(i18n.language).toBe("de");
  });

  it("switches nothing when the choice cannot be stored", async () => {
    const { i18n } = await import("../../i18n/i18n");
    const { chooseLanguage } = await import("./language-step");
    vi.mocked(updateConfig).mockRejectedValue("write_text_file failed: denied");
    await expect(chooseLanguage("de")).rejects.toBe("write_text_file failed: denied");
    expect(i18n.language).toBe("en");
  });
});
