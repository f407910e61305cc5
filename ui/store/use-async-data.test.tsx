import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { notifyDataChanged } from "./data-events";
import { useAsyncData } from "./use-async-data";

interface Pending<T> {
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
}

/** A loading function whose loads the test settles one by one. */
function controlledLoad<T>() {
  const loads: Pending<T>[] = [];
  const load = vi.fn(() => new Promise<T>((resolve, reject) => loads.push({ resolve, reject })));
  return { load, loads };
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("useAsyncData", () => {
  it("loads on mount, with loading true until the first load has ended", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    expect(result.current).toMatchObject({ data: null, loading: true });
    await act(async () => loads[0].resolve("first"));
    expect(result.current).toMatchObject({ data: "first", loading: false });
  });

  it("keeps the previous data when a load fails, and reports it", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    await act(async () => loads[0].reject(new Error("disk gone")));
    expect(result.current).toMatchObject({ data: null, loading: false });
    expect(console.error).toHaveBeenCalledWith("Data load error:", new Error("disk gone"));

    await act(async () => result.current.refresh());
    await act(async () => loads[1].resolve("second"));
    act(() => notifyDataChanged());
    await act(async () => loads[2].reject(new Error("again")));
    expect(result.current).toMatchObject({ data: "second", loading: false });
  });

  it("reloads on every data change while mounted, and not after", async () => {
    const { load, loads } = controlledLoad<number>();
    const { unmount } = renderHook(() => useAsyncData(load));
    act(() => {
      notifyDataChanged();
      notifyDataChanged();
    });
    expect(load).toHaveBeenCalledTimes(3);
    unmount();
    act(() => notifyDataChanged());
    expect(load).toHaveBeenCalledTimes(3);
    await act(async () => loads.forEach((l, i) => l.resolve(i)));
  });

  it("shows the newest load: an older load that ends later is dropped", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    act(() => notifyDataChanged());
    await act(async () => loads[1].resolve("newer"));
    expect(result.current.data).toBe("newer");
    await act(async () => loads[0].resolve("stale"));
    expect(result.current.data).toBe("newer");
  });

  it("shows an older load that ends first until the newer one ends", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    act(() => notifyDataChanged());
    await act(async () => loads[0].resolve("older"));
    expect(result.current.data).toBe("older");
    await act(async () => loads[1].resolve("newer"));
    expect(result.current.data).toBe("newer");
  });

  it("keeps the loading function given at mount", async () => {
    const first = vi.fn(async () => "mount");
    const later = vi.fn(async () => "later");
    const { result, rerender } = renderHook(({ load }) => useAsyncData(load), {
      initialProps: { load: first },
    });
    rerender({ load: later });
    act(() => result.current.refresh());
    await waitFor(() => expect(first).toHaveBeenCalledTimes(2));
    expect(later).not.toHaveBeenCalled();
  });
});
