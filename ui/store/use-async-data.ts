import { useCallback, useEffect, useRef, useState } from "react";
import { onDataChanged } from "./data-events";

// The one loading pattern of the pages: load on mount and after workspace changes. A change
// heard while a load runs starts one more load when it ends (that load may have read the
// files before the change), so writes in quick succession cost two loads, not one each.
// Loads started by `refresh` may overlap; the page shows the newest load it started, so a
// slower older load that ends later never overwrites fresher data.

export interface AsyncDataState<T> {
  /** Null until the first successful load. */
  data: T | null;
  /** True until the first load has ended, successfully or not. */
  loading: boolean;
  refresh: () => void;
}

/** The loading function given at mount is used for the page's whole life. */
export function useAsyncData<T>(load: () => Promise<T>): AsyncDataState<T> {
  const [data, setData] = useState<T | null>(null);
  const [loading, setLoading] = useState(true);
  const loadAtMount = useRef(load);
  const started = useRef(0);
  const settled = useRef(0);
  const running = useRef(0);
  const changedMeanwhile = useRef(false);
  const mounted = useRef(false);

  const refresh = useCallback(() => {
    const seq = ++started.current;
    running.current += 1;
    void (async () => {
      let result: { value: T } | null = null;
      try {
        result = { value: await loadAtMount.current() };
      } catch (error) {
        console.error("Data load error:", error);
      }
      running.current -= 1;
      if (!mounted.current) return;
      setLoading(false);
      if (seq >= settled.current) {
        settled.current = seq;
        if (result) setData(() => result.value);
      }
      if (changedMeanwhile.current && running.current === 0) {
        changedMeanwhile.current = false;
        refresh();
      }
    })();
  }, []);

  useEffect(() => {
    mounted.current = true;
    refresh();
    const stop = onDataChanged(() => {
      if (running.current > 0) changedMeanwhile.current = true;
      else refresh();
    });
    return () => {
      mounted.current = false;
      stop();
    };
  }, [refresh]);

  return { data, loading, refresh };
}
