import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.hoisted(() => {
  process.env.TZ = "Europe/Berlin";
});
vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { initI18n, setLanguage } from "../i18n/i18n";
import { i18n } from "../i18n/i18n";
import { useFormat } from "./use-format";

beforeAll(() => initI18n("en"));

afterEach(async () => {
  cleanup();
  await act(() => setLanguage("en"));
});

describe("useFormat", () => {
  it("formats in the interface language and the local zone", async () => {
    const { result } = renderHook(() => useFormat());
    const read = () => {
      const f = result.current;
      return [
        f.locale,
        f.formatDate("2026-03-29"),
        f.formatDate("2026-03-28T23:30:00.000Z", { day: "numeric", month: "long" }),
        f.formatTime("2026-03-29T08:05:00.000Z"),
        f.formatNumber(1234.5, { minimumFractionDigits: 2 }),
      ];
    };
    expect(read()).toEqual(["en", "3/29/2026", "March 29", "10:05 AM", "1,234.50"]);
    await act(() => setLanguage("de"));
    expect(read()).toEqual(["de", "29.3.2026", "29. März", "10:05", "1.234,50"]);
  });

  it("keeps its formatters until the language changes, and changes it on request", async () => {
    const { result, rerender } = renderHook(() => useFormat());
    const before = result.current;
    rerender();
    expect(result.current.formatDate).toBe(before.formatDate);
    await act(() => result.current.changeLanguage("de"));
    expect(i18n.language).toBe("de");
    expect(result.current.formatDate).not.toBe(before.formatDate);
  });
});
