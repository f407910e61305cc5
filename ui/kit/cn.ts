import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";

// The style sheet adds two text sizes and three panel classes that tailwind-merge does not
// know. A panel class replaces the background and border a kit component brings along, so
// it clears earlier background and border-colour classes; a later border colour from the
// caller still wins over the panel's own border.
const twMerge = extendTailwindMerge<"panel">({
  extend: {
    theme: { text: ["2xs", "3xs"] },
    classGroups: { panel: ["glass", "glass-strong", "stat-pill"] },
    conflictingClassGroups: { panel: ["bg-color", "bg-image", "border-color"] },
  },
});

export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

/**
 * Builds tailwind-merge's class map, which its first call otherwise does (about 15 ms at
 * start). The frame's first render merges no classes, so this can wait until it is painted.
 */
export function prepareClassMerge(): void {
  twMerge("");
}
