import { useEffect, useRef, useState } from "react";

// A long list mounts its first rows at once and the rest as the user scrolls towards them,
// so a full log (500 rows with large outputs) and every filter change show without delay.

const FIRST = 60;
const MORE = 120;

/**
 * How many of `total` rows to mount, and the element to place after the last of them. A new
 * `resetKey` (another filter) starts again from the first rows.
 */
export function useProgressiveCount(total: number, resetKey: unknown) {
  const [state, setState] = useState({ count: FIRST, resetKey });
  if (state.resetKey !== resetKey) setState({ count: FIRST, resetKey });
  const count = state.resetKey === resetKey ? state.count : FIRST;
  const sentinel = useRef<HTMLDivElement>(null);
  const more = total > count;
  useEffect(() => {
    const element = sentinel.current;
    if (!more || !element) return;
    const grow = () => setState((held) => ({ ...held, count: held.count + MORE }));
    if (typeof IntersectionObserver === "undefined") {
      setState((held) => ({ ...held, count: total }));
      return;
    }
    // A new observer after each growth: one that stays in view reports only once.
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) grow();
      },
      { rootMargin: "800px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [more, total, count]);
  return { count: Math.min(count, total), sentinel };
}
