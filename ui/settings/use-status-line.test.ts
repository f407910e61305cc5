import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useStatusLine } from "./use-status-line";

afterEach(() => vi.useRealTimers());

describe("useStatusLine", () => {
  it("keeps a newer message its full time when an older one's time runs out", () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useStatusLine());
    act(() => result.current[1]("first"));
    act(() => vi.advanceTimersByTime(3000));
    act(() => result.current[1]("second"));
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current[0]).toBe("second");
    act(() => vi.advanceTimersByTime(2999));
    expect(result.current[0]).toBe("second");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current[0]).toBeNull();
  });
});
