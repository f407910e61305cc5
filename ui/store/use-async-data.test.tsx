import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { inDataBatch, notifyDataChanged } from "./data-events";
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

/** Lets the next animation frame pass, where merged changes reach the loaders. */
const frame = () =>
  act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));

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
    notifyDataChanged();
    await frame();
    await act(async () => loads[2].reject(new Error("again")));
    expect(result.current).toMatchObject({ data: "second", loading: false });
  });

  it("reloads once per frame of data changes while mounted, and not after", async () => {
    const { load, loads } = controlledLoad<number>();
    const { unmount } = renderHook(() => useAsyncData(load));
    await act(async () => loads[0].resolve(0));
    notifyDataChanged();
    notifyDataChanged();
    expect(load).toHaveBeenCalledTimes(1);
    await frame();
    expect(load).toHaveBeenCalledTimes(2);
    await act(async () => loads[1].resolve(1));
    unmount();
    notifyDataChanged();
    await frame();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("loads once more after a load during which data changed, however often", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    for (let i = 0; i < 3; i++) {
      notifyDataChanged();
      await frame();
    }
    expect(load).toHaveBeenCalledTimes(1);
    await act(async () => loads[0].resolve("read before the changes"));
    expect(result.current.data).toBe("read before the changes");
    expect(load).toHaveBeenCalledTimes(2);
    await act(async () => loads[1].resolve("read after them"));
    expect(result.current.data).toBe("read after them");
    await frame();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["ends", async () => {}],
    ["fails", async () => Promise.reject(new Error("disk full"))],
  ])("reloads once after a batch of changes that %s", async (_, end) => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    await act(async () => loads[0].resolve("before"));
    let finish = () => {};
    const batch = inDataBatch(async () => {
      for (let i = 0; i < 5; i++) notifyDataChanged();
      await new Promise<void>((resolve) => (finish = resolve));
      notifyDataChanged();
      await end();
    }).catch(() => "failed");
    for (let i = 0; i < 3; i++) await frame();
    expect(load).toHaveBeenCalledTimes(1);
    finish();
    await act(() => batch);
    await frame();
    expect(load).toHaveBeenCalledTimes(2);
    await act(async () => loads[1].resolve("after"));
    expect(result.current.data).toBe("after");
  });

  it("shows the newest load it started: an older one that ends later is dropped", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    act(() => result.current.refresh());
    await act(async () => loads[1].resolve("newer"));
    expect(result.current.data).toBe("newer");
    await act(async () => loads[0].resolve("stale"));
    expect(result.current.data).toBe("newer");
  });

  it("shows an older load that ends first until the newer one ends", async () => {
    const { load, loads } = controlledLoad<string>();
    const { result } = renderHook(() => useAsyncData(load));
    act(() => result.current.refresh());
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
