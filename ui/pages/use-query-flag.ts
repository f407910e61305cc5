import { useEffect, useEffectEvent } from "react";
import { useSearchParams } from "react-router";

/**
 * Runs `onFlag` when the address carries `name`=1, then drops that parameter from the
 * address in place of the current history entry, so going back does not run it again.
 */
export function useQueryFlag(name: string, onFlag: () => void): void {
  const [params, setParams] = useSearchParams();
  const raised = params.get(name) === "1";
  // Read when the flag appears; a new function alone must not run it again.
  const flagRaised = useEffectEvent(onFlag);
  useEffect(() => {
    if (!raised) return;
    flagRaised();
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete(name);
        return next;
      },
      { replace: true },
    );
  }, [raised, name, setParams]);
}
