import { describe, expect, it } from "vitest";
import { cn } from "./cn";

describe("cn", () => {
  it.each([
    [["h-8", "h-7"], "h-7"],
    [["h-8", "px-2"], "h-8 px-2"],
    [["px-2.5", "px-4"], "px-4"],
    [["text-muted-foreground", "text-cyan"], "text-cyan"],
    [["text-sm", "text-2xs"], "text-2xs"],
    [["text-2xs", "text-red"], "text-2xs text-red"],
    [["a", false, null, undefined, "", ["b", { c: true, d: false }]], "a b c"],
    // A panel class replaces the component's own background and border colour …
    [["bg-card border-input ring-1", "glass"], "ring-1 glass"],
    [["bg-popover", "glass-strong"], "glass-strong"],
    // … while the caller's own border colour and state styles still apply.
    [["bg-card border-input", "glass border-red/50"], "glass border-red/50"],
    [["hover:bg-muted bg-card", "glass"], "hover:bg-muted glass"],
    [["glass", "glass-strong"], "glass-strong"],
  ] as const)("%j gives %j", (args, expected) => {
    expect(cn(...args)).toBe(expected);
  });
});
