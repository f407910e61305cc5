import { describe, expect, it, vi } from "vitest";
import { saveAllEntries } from "./save-entries";

describe("saving all entries", () => {
  it.each([
    ["de", "1.234", 1234],
    ["de", "1,5", 1.5],
    ["en", "1,234", 1234],
    ["en", "1.5", 1.5],
    ["en", "-3", -3],
  ])("in %s reads %j as %d", async (language, text, value) => {
    const record = vi.fn(async (_id: string, _value: number) => {});
    await saveAllEntries(["k"], { k: text }, record, language);
    expect(record).toHaveBeenCalledWith("k", value);
  });

  it("skips blanks, counts invalid texts and saves the rest in order", async () => {
    const record = vi.fn(async (_id: string, _value: number) => {});
    const inputs = { a: "1", b: "abc", c: "  ", d: "2", e: "3", f: "4" };
    const result = await saveAllEntries(["a", "b", "c", "d", "e", "f", "g"], inputs, record, "en");
    expect(result).toEqual({ saved: ["a", "d", "e", "f"], invalid: 1 });
    expect(record.mock.calls.map(([id]) => id)).toEqual(["a", "d", "e", "f"]);
  });

  it("stops at the first failing write", async () => {
    const failure = new Error("disk full");
    const record = vi.fn(async (id: string) => {
      if (id === "b") throw failure;
    });
    const result = await saveAllEntries(["a", "b", "c"], { a: "1", b: "2", c: "3" }, record, "en");
    expect(result).toEqual({ saved: ["a"], invalid: 0, failed: { kpiId: "b", failure } });
    expect(record).toHaveBeenCalledTimes(2);
  });
});
