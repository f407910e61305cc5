import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import { formatRelativeTime } from "./relative-time";

// Noon on the machine's own clock: the dates below are local days in every time zone.
const NOW = new Date(2026, 2, 20, 12).getTime();
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

beforeAll(() => initI18n("en"));
afterEach(() => setLanguage("en"));

describe("formatRelativeTime", () => {
  it.each([
    [9, "just now"],
    [9.4, "just now"],
    [-3600, "just now"],
    [10, "10 seconds ago"],
    [59.4, "59 seconds ago"],
    [59.5, "1 minute ago"],
    [90, "2 minutes ago"],
    [59 * 60 + 29, "59 minutes ago"],
    [59 * 60 + 30, "1 hour ago"],
    [23.5 * 3600, "1 day ago"],
    [6 * 86400, "6 days ago"],
    [155.4 * 3600, "6 days ago"],
    [155.5 * 3600, "03/14/2026"],
    [7 * 86400, "03/13/2026"],
  ])("%s seconds ago reads %s", (seconds, text) => {
    expect(formatRelativeTime(ago(seconds), NOW)).toBe(text);
  });

  it("reads an empty or invalid time as a dash", () => {
    expect(formatRelativeTime("", NOW)).toBe("—");
    expect(formatRelativeTime("yesterday-ish", NOW)).toBe("—");
  });

  it("follows the interface language", async () => {
    await setLanguage("de");
    expect(formatRelativeTime(ago(2 * 86400), NOW)).toBe("vor 2 Tagen");
    expect(formatRelativeTime(ago(8 * 86400), NOW)).toBe("12.03.2026");
  });
});
