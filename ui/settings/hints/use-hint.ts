import type { Hint } from "./hint";

// Stand-in until the hint engine is built: no hint is ever handed out.
export function useHint(): { hint: Hint | null; dismiss: (id: string) => Promise<void> } {
  return { hint: null, dismiss: async () => {} };
}
