import { afterEach, describe, expect, it, vi } from "vitest";
import { generateId } from "./generate-id";

afterEach(() => vi.restoreAllMocks());

describe("generateId", () => {
  it("maps the low 6 bits of each random byte to one URL-safe symbol", () => {
    const bytes = [...Array(64).keys(), 64, 255, 128 + 26];
    vi.spyOn(crypto, "getRandomValues").mockImplementation((array) => {
      (array as Uint8Array).set(bytes);
      return array;
    });
    expect(generateId(bytes.length)).toBe(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-" + "A-a",
    );
  });

  it("gives ten symbols for records and 21 by default", () => {
    expect(generateId(10)).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(generateId()).toMatch(/^[A-Za-z0-9_-]{21}$/);
  });
});
