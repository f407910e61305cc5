import { useCallback, useEffect, useState } from "react";
import type { Hint } from "./hint";
import { dismissHint, pickHint } from "./pick-hint";

/** The dashboard's discovery hint: asked for once per mount; dismissing it is for good. */
export function useHint(): {
  hint: Hint | null;
  /** False until the hint, or that there is none, is known. */
  decided: boolean;
  dismiss: (id: string) => Promise<void>;
} {
  const [hint, setHint] = useState<Hint | null>(null);
  const [decided, setDecided] = useState(false);
  useEffect(() => {
    let live = true;
    // A failed gathering leaves no hint; the rejection reaches the global handler.
    const picked = pickHint();
    void picked.then((chosen) => live && setHint(chosen));
    picked.finally(() => live && setDecided(true)).catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);
  const dismiss = useCallback(async (id: string) => {
    await dismissHint(id);
    setHint(null);
  }, []);
  return { hint, decided, dismiss };
}
