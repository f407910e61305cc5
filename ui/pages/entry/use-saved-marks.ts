import { useCallback, useEffect, useRef, useState } from "react";

const MARK_MS = 2000;

/** Rows marked as just saved for two seconds; pending timers end with the page. */
export function useSavedMarks() {
  const [marked, setMarked] = useState<ReadonlySet<string>>(new Set());
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const later = useCallback((run: () => void) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, MARK_MS);
    timers.current.add(timer);
  }, []);

  /** Adds one row; it loses its mark after two seconds. */
  const markOne = useCallback(
    (id: string) => {
      setMarked((current) => new Set(current).add(id));
      later(() =>
        setMarked((current) => {
          const next = new Set(current);
          next.delete(id);
          return next;
        }),
      );
    },
    [later],
  );

  /** Marks exactly these rows; all marks go after two seconds. */
  const markOnly = useCallback(
    (ids: readonly string[]) => {
      setMarked(new Set(ids));
      later(() => setMarked(new Set()));
    },
    [later],
  );

  return { marked, markOne, markOnly };
}
