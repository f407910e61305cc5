import { useEffect } from "react";
import { useSearchParams } from "react-router";

/**
 * Runs `onFlag` when the address carries `name`=1, then drops that parameter from the
 * address in place of the current history entry, so going back does not run it again.
 */
export function useQueryFlag(name: string, onFlag: () => void): void {
  const [params, setParams] = useSearchParams();
  const raised = params.get(name) === "1";
  useEffect(() => {
    if (!raised) return;
    onFlag();
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete(name);
        return next;
      },
      { replace: true },
    );
    // onFlag is read when the flag appears; a new function alone must not re-run it.
  }, [raised, name, setParams]);
}
