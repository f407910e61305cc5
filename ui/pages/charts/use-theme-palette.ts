import { useEffect, useState } from "react";

// The theme's accent colours as values, for the charts, which cannot take style classes.

export interface ThemePalette {
  /** cyan, purple, emerald, amber, red, violet. */
  accents: string[];
  background: string;
}

const ACCENTS: readonly [string, string][] = [
  ["--cyan", "#00d4ff"],
  ["--purple", "#a855f7"],
  ["--emerald", "#10b981"],
  ["--amber", "#f59e0b"],
  ["--red", "#ef4444"],
  ["--violet", "#8b5cf6"],
];

export function readThemePalette(): ThemePalette {
  const style = getComputedStyle(document.documentElement);
  const read = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
  return {
    accents: ACCENTS.map(([name, fallback]) => read(name, fallback)),
    background: read("--background", "#0a0a12"),
  };
}

/** Read on mount and again whenever the root's `data-theme` changes. */
export function useThemePalette(): ThemePalette {
  const [palette, setPalette] = useState(readThemePalette);
  useEffect(() => {
    const observer = new MutationObserver(() => setPalette(readThemePalette()));
    observer.observe(document.documentElement, {
      attributes: true,
      attributeFilter: ["data-theme"],
    });
    return () => observer.disconnect();
  }, []);
  return palette;
}
