import type { RefObject } from "react";

// Stand-in until the date-token chips land; the lead replaces it with the real one on merge.
export function DateTokenChips(_props: {
  targetRef: RefObject<HTMLInputElement | HTMLTextAreaElement | null>;
  labelKey?: string;
}) {
  return null;
}
