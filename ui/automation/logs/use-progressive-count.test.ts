import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useProgressiveCount } from "./use-progressive-count";

type Callback = (entries: { isIntersecting: boolean }[]) => void;
const observers: Callback[] = [];

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  observers.length = 0;
});

describe("useProgressiveCount", () => {
  it("mounts more rows as the end comes into view, and starts again for a new filter", () => {
    vi.stubGlobal(
      "IntersectionObserver",
      class {
        constructor(callback: Callback) {
          observers.push(callback);
        }
        observe() {}
        disconnect() {}
      },
    );
    const sentinel = document.createElement("div");
    const { result, rerender } = renderHook(
      ({ total, key }) => {
        const state = useProgressiveCount(total, key);
        (state.sentinel as { current: HTMLDivElement | null }).current = sentinel;
        return state;
      },
      { initialProps: { total: 500, key: "all" } },
    );
    expect(result.current.count).toBe(60);
    rerender({ total: 500, key: "all" });
    act(() => observers.at(-1)?.([{ isIntersecting: true }]));
    expect(result.current.count).toBe(180);
    act(() => observers.at(-1)?.([{ isIntersecting: false }]));
    expect(result.current.count).toBe(180);
    rerender({ total: 250, key: "errors" });
    expect(result.current.count).toBe(60);
    rerender({ total: 12, key: "bash" });
    expect(result.current.count).toBe(12);
  });
});
