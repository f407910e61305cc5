import { useEffect, useState } from "react";

/** The accent names of the card cycle, in order. */
export const CARD_ACCENT_NAMES = ["cyan", "purple", "emerald", "amber", "red", "violet"] as const;

export interface ThemePalette {
  /** One colour per name of CARD_ACCENT_NAMES, in that order. */
  accents: string[];
  background: string;
}

const ACCENT_FALLBACKS = ["#00d4ff", "#a855f7", "#10b981", "#f59e0b", "#ef4444", "#8b5cf6"];
const BACKGROUND_FALLBACK = "#0a0a12";

/** One reading of the theme's colour tokens; a missing token gives its fallback colour. */
export function readThemePalette(): ThemePalette {
  const style = getComputedStyle(document.documentElement);
  const token = (name: string, fallback: string) =>
    style.getPropertyValue(`--${name}`).trim() || fallback;
  return {
    accents: CARD_ACCENT_NAMES.map((name, i) => token(name, ACCENT_FALLBACKS[i])),
    background: token("background", BACKGROUND_FALLBACK),
  };
}

// The tokens follow the root's `data-theme`: one reading per theme serves every card.
let cached: { theme: string | null; palette: ThemePalette } | null = null;

function currentPalette(): ThemePalette {
  const theme = document.documentElement.getAttribute("data-theme");
  if (!cached || cached.theme !== theme) cached = { theme, palette: readThemePalette() };
  return cached.palette;
}

const listeners = new Set<(palette: ThemePalette) => void>();
let observer: MutationObserver | null = null;

function subscribe(listener: (palette: ThemePalette) => void): () => void {
  listeners.add(listener);
  if (!observer) {
    observer = new MutationObserver(() => {
      const palette = currentPalette();
      for (const notify of [...listeners]) notify(palette);
    });
    observer.observe(document.documentElement, { attributeFilter: ["data-theme"] });
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) {
      observer?.disconnect();
      observer = null;
    }
  };
}

/** The theme's accent colours, read again whenever the root's `data-theme` changes. */
export function useThemePalette(): ThemePalette {
  const [palette, setPalette] = useState(currentPalette);
  useEffect(() => {
    const unsubscribe = subscribe(setPalette);
    // A switch between the first render and the subscription is not missed.
    setPalette(currentPalette());
    return unsubscribe;
  }, []);
  return palette;
}
