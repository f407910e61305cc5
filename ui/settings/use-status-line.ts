import { useCallback, useEffect, useRef, useState } from "react";

export const STATUS_LINE_MS = 4000;

/**
 * The page's one transient message. Each message lasts its full time: the timer of an older
 * message never clears a newer one.
 */
export function useStatusLine(): [string | null, (message: string) => void] {
  const [message, setMessage] = useState<string | null>(null);
  const current = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const show = useCallback((text: string) => {
    const id = ++current.current;
    setMessage(text);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      if (current.current === id) setMessage(null);
    }, STATUS_LINE_MS);
    timers.current.add(timer);
  }, []);

  return [message, show];
}
