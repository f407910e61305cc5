import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { initI18n, setLanguage } from "../../i18n/i18n";
import type { Connection } from "../../store/types";
import { needsAttention } from "./attention";
import { formatRelativeTime } from "./relative-time";

beforeAll(() => initI18n("en"));
afterEach(() => setLanguage("en"));

const NOW = Date.parse("2026-05-15T12:00:00.000Z");
const ago = (ms: number) => new Date(NOW - ms).toISOString();
const S = 1000;
const M = 60 * S;
const H = 60 * M;
const D = 24 * H;

describe("formatRelativeTime", () => {
  it.each([
    [9 * S, "just now"],
    [-5 * M, "just now"],
    [10 * S, "10 seconds ago"],
    [59 * S, "59 seconds ago"],
    [59.5 * S, "1 minute ago"],
    [90 * S, "2 minutes ago"],
    [59 * M + 29 * S, "59 minutes ago"],
    [59 * M + 30 * S, "1 hour ago"],
    [23 * H + 30 * M, "1 day ago"],
    [30 * H, "1 day ago"],
    [6 * D, "6 days ago"],
    [155 * H + 29 * M, "6 days ago"],
    [155 * H + 30 * M, /^05\/0[89]\/2026$/],
    [7 * D, "05/08/2026"],
  ])("%d ms ago reads %s", (ms, text) => {
    expect(formatRelativeTime(ago(ms), NOW)).toMatch(text);
  });

  it.each(["", "yesterday", "2026-13-45"])("%j reads as a dash", (text) => {
    expect(formatRelativeTime(text, NOW)).toBe("—");
  });

  it("speaks German and writes the German date", async () => {
    await setLanguage("de");
    expect(formatRelativeTime(ago(6 * D), NOW)).toBe("vor 6 Tagen");
    expect(formatRelativeTime(ago(1 * D), NOW)).toBe("vor 1 Tag");
    expect(formatRelativeTime(ago(8 * D), NOW)).toBe("07.05.2026");
  });
});

describe("needsAttention", () => {
  const connection = (fields: Partial<Connection>): Connection => ({
    id: "c",
    name: "c",
    connectorId: "stripe",
    createdAt: "2026-01-01T00:00:00.000Z",
    parameters: {},
    credentialRef: "connection.c",
    ...fields,
  });
  it.each<[string, Partial<Connection>, boolean]>([
    ["never tested", {}, false],
    ["verified 59 days ago", { lastValidatedAt: ago(59 * D) }, false],
    ["verified exactly 60 days ago", { lastValidatedAt: ago(60 * D) }, false],
    ["verified 61 days ago", { lastValidatedAt: ago(61 * D) }, true],
    ["failed after a fresh success", { lastValidatedAt: ago(H), lastValidationError: "401" }, true],
    ["failed, never verified", { lastValidationError: "x" }, true],
  ])("%s: %s", (_, fields, expected) => {
    expect(needsAttention(connection(fields), NOW)).toBe(expected);
  });
});
