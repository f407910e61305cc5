import { describe, expect, it } from "vitest";
import type { Connection } from "../../store/types";
import { needsAttention } from "./attention";

const NOW = Date.parse("2026-05-15T12:00:00.000Z");
const ago = (ms: number) => new Date(NOW - ms).toISOString();
const H = 60 * 60 * 1000;
const D = 24 * H;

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
