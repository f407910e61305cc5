import { afterEach, beforeAll, beforeEach, describe, expect, it, vi, type Mock } from "vitest";
import type { AppConfig } from "../../store/types";

vi.mock("../../store/config-store", () => ({ loadConfig: vi.fn(), updateConfig: vi.fn() }));
vi.mock("../../store/mutations", () => ({ createKpi: vi.fn() }));

import { initI18n } from "../../i18n/i18n";
import { dismissToast, getToasts } from "../../shell/toast";
import { loadConfig, updateConfig } from "../../store/config-store";
import { createKpi } from "../../store/mutations";
import type { FirstKpiDraft } from "./first-kpi-draft";
import {
  checkOnboardingAtStart,
  closeOnboarding,
  completeOnboarding,
  START_TOUR_EVENT,
  type OnboardingHost,
} from "./onboarding-flow";

let host: {
  setOpen: Mock<OnboardingHost["setOpen"]>;
  setLanguage: Mock<OnboardingHost["setLanguage"]>;
};
let tourRequests: number;
const countTour = () => (tourRequests += 1);

const draft: FirstKpiDraft = {
  name: "  Revenue  ",
  target: "120",
  unit: " € ",
  direction: "down",
  period: "quarter",
};

const toastsSeen = () =>
  getToasts().map(({ variant, title, description }) => ({ variant, title, description }));

beforeAll(() => initI18n("en"));

beforeEach(() => {
  vi.useFakeTimers();
  vi.clearAllMocks();
  host = { setOpen: vi.fn(), setLanguage: vi.fn() };
  tourRequests = 0;
  window.addEventListener(START_TOUR_EVENT, countTour);
  vi.mocked(updateConfig).mockResolvedValue(undefined);
  vi.mocked(createKpi).mockResolvedValue("k1");
});

afterEach(() => {
  window.removeEventListener(START_TOUR_EVENT, countTour);
  for (const t of getToasts()) dismissToast(t.id);
  vi.useRealTimers();
});

describe("checkOnboardingAtStart", () => {
  it.each<[string, AppConfig, string, boolean, number]>([
    ["first start", {}, "auto", true, 0],
    ["onboarding not done", { onboardingCompleted: false, language: "de" }, "de", true, 0],
    ["tour still open", { onboardingCompleted: true, language: "en" }, "en", false, 1],
    ["all done", { onboardingCompleted: true, tourCompleted: true }, "auto", false, 0],
  ])(
    "%s: language %s, dialog opened %s, tour requests %i",
    async (_, config, language, opens, tours) => {
      vi.mocked(loadConfig).mockResolvedValue(config);
      await checkOnboardingAtStart(host);
      expect(host.setLanguage).toHaveBeenCalledExactlyOnceWith(language);
      expect(host.setOpen.mock.calls).toEqual(opens ? [[true]] : []);
      vi.advanceTimersByTime(799);
      expect(tourRequests).toBe(0);
      vi.advanceTimersByTime(1);
      expect(tourRequests).toBe(tours);
    },
  );
});

describe("closeOnboarding", () => {
  it("marks onboarding done, closes the dialog and asks for the tour half a second later", async () => {
    await closeOnboarding(host);
    expect(updateConfig).toHaveBeenCalledExactlyOnceWith({ onboardingCompleted: true });
    expect(host.setOpen).toHaveBeenCalledExactlyOnceWith(false);
    vi.advanceTimersByTime(499);
    expect(tourRequests).toBe(0);
    vi.advanceTimersByTime(1);
    expect(tourRequests).toBe(1);
  });

  it("leaves the dialog open and asks for no tour when the settings cannot be written", async () => {
    vi.mocked(updateConfig).mockRejectedValue("write_text_file failed: disk full");
    await expect(closeOnboarding(host)).rejects.toBe("write_text_file failed: disk full");
    expect(host.setOpen).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1000);
    expect(tourRequests).toBe(0);
  });
});

describe("completeOnboarding", () => {
  it("creates the first KPI trimmed, marks onboarding done, announces it and asks for the tour", async () => {
    const order: string[] = [];
    vi.mocked(createKpi).mockImplementation(async () => (order.push("create"), "k1"));
    vi.mocked(updateConfig).mockImplementation(async () => void order.push("config"));
    const onChanged = () => order.push("changed");
    window.addEventListener("kpi-data-changed", onChanged);
    try {
      await completeOnboarding(host, { kpi: draft });
    } finally {
      window.removeEventListener("kpi-data-changed", onChanged);
    }
    expect(createKpi).toHaveBeenCalledExactlyOnceWith(
      "Revenue",
      "€",
      120,
      "down",
      null,
      "manual",
      undefined,
      undefined,
      "quarter",
    );
    expect(order).toEqual(["create", "config", "changed"]);
    expect(updateConfig).toHaveBeenCalledWith({ onboardingCompleted: true });
    expect(toastsSeen()).toEqual([
      {
        variant: "success",
        title: "KPI created",
        description: "Your first KPI is ready — top it up every day under Daily Entry.",
      },
    ]);
    expect(host.setOpen).toHaveBeenCalledExactlyOnceWith(false);
    vi.advanceTimersByTime(500);
    expect(tourRequests).toBe(1);
  });

  it.each([
    ["not a number", "abc", 0],
    ["empty", "", 0],
    ["a decimal", "2.5", 2.5],
  ])("reads a target that is %s as %s", async (_, target, expected) => {
    await completeOnboarding(host, { kpi: { ...draft, target } });
    expect(vi.mocked(createKpi).mock.calls[0][2]).toBe(expected);
  });

  it("without form values only marks onboarding done", async () => {
    await completeOnboarding(host, {});
    expect(createKpi).not.toHaveBeenCalled();
    expect(updateConfig).toHaveBeenCalledExactlyOnceWith({ onboardingCompleted: true });
  });

  it.each([
    [
      "the KPI cannot be stored",
      "create",
      new Error("rename failed: disk full"),
      "rename failed: disk full",
    ],
    [
      "the settings cannot be written",
      "config",
      "write_text_file failed: denied",
      "write_text_file failed: denied",
    ],
  ])(
    "when %s: error toast, later steps skipped, dialog closed and tour asked for",
    async (_, step, failure, text) => {
      if (step === "create") vi.mocked(createKpi).mockRejectedValue(failure);
      else vi.mocked(updateConfig).mockRejectedValue(failure);
      const changed = vi.fn();
      window.addEventListener("kpi-data-changed", changed);
      try {
        await completeOnboarding(host, { kpi: draft });
      } finally {
        window.removeEventListener("kpi-data-changed", changed);
      }
      expect(updateConfig).toHaveBeenCalledTimes(step === "create" ? 0 : 1);
      expect(changed).not.toHaveBeenCalled();
      expect(toastsSeen()).toEqual([{ variant: "error", title: "Save failed", description: text }]);
      expect(host.setOpen).toHaveBeenCalledExactlyOnceWith(false);
      vi.advanceTimersByTime(500);
      expect(tourRequests).toBe(1);
    },
  );
});
