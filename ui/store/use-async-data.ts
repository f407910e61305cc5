import { useCallback, useEffect, useRef, useState } from "react";
import { DATA_CHANGED_EVENT } from "./data-events";

// The one loading pattern of the pages: load on mount and on every workspace change.
// Loads may overlap; the page shows the newest load it started, so a slower older load
// that ends later never overwrites fresher data.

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
  const mounted = useRef(false);

  const refresh = useCallback(() => {
    const seq = ++started.current;
    void (async () => {
      let result: { value: T } | null = null;
      try {
        result = { value: await loadAtMount.current() };
      } catch (error) {
        console.error("Data load error:", error);
      }
      if (!mounted.current) return;
      setLoading(false);
      if (seq < settled.current) return;
      settled.current = seq;
      if (result) setData(() => result.value);
    })();
  }, []);

  useEffect(() => {
    mounted.current = true;
    refresh();
    window.addEventListener(DATA_CHANGED_EVENT, refresh);
    return () => {
      mounted.current = false;
      window.removeEventListener(DATA_CHANGED_EVENT, refresh);
    };
  }, [refresh]);

  return { data, loading, refresh };
}
