import { useEffect, useMemo, useReducer, useState } from "react";

// Code loaded on demand, kept where a render takes it without waiting. React.lazy suspends
// once even for a module already loaded, and React holds back content that replaces a shown
// fallback for about 300 ms after the fallback showed: a fast load would still show late.

export interface Loadable<T> {
  /** What the load gave; undefined until it has succeeded. */
  readonly value: T | undefined;
  /** Starts the load, or joins the one in flight. After a failure the next call loads anew. */
  load(): Promise<T>;
}

export function loadable<T>(load: () => Promise<T>): Loadable<T> {
  let pending: Promise<T> | null = null;
  const slot = {
    value: undefined as T | undefined,
    load(): Promise<T> {
      if (!pending) {
        pending = load().then(
          (value) => (slot.value = value),
          (error: unknown) => {
            pending = null;
            throw error;
          },
        );
        // A load started ahead and never awaited must not count as an unhandled failure.
        pending.catch(() => undefined);
      }
      return pending;
    },
  };
  return slot;
}

/**
 * The loaded value at once when it is there; otherwise undefined, and the component renders
 * again when it arrives: an ordinary update, which React does not hold back. A failed load is
 * thrown to the nearest error boundary; the next mount tries again.
 */
export function useLoaded<T>(slot: Loadable<T>): T | undefined {
  // Started in the render, as React.lazy does, so that the load does not wait for the commit.
  const loading = useMemo(() => (slot.value === undefined ? slot.load() : null), [slot]);
  const [failure, setFailure] = useState<{ error: unknown }>();
  const [, loaded] = useReducer((count: number) => count + 1, 0);
  useEffect(() => {
    if (!loading) return;
    let live = true;
    loading.then(
      () => live && loaded(),
      (error: unknown) => live && setFailure({ error }),
    );
    return () => {
      live = false;
    };
  }, [loading]);
  if (failure) throw failure.error;
  return slot.value;
}
