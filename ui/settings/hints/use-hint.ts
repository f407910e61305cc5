import { useCallback, useEffect, useState } from "react";
import type { Hint } from "./hint";
import { dismissHint, pickHint } from "./pick-hint";

/** The dashboard's discovery hint: asked for once per mount; dismissing it is for good. */
export function useHint(): { hint: Hint | null; dismiss: (id: string) => Promise<void> } {
  const [hint, setHint] = useState<Hint | null>(null);
  useEffect(() => {
    let live = true;
    // A failed gathering leaves no hint; the rejection reaches the global handler.
    void pickHint().then((picked) => live && setHint(picked));
    return () => {
      live = false;
    };
  }, []);
  const dismiss = useCallback(async (id: string) => {
    await dismissHint(id);
    setHint(null);
  }, []);
  return { hint, dismiss };
}
