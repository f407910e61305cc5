import { describe, expect, it } from "vitest";
import { normalizeTypography } from "./normalize-typography";

describe("normalizeTypography", () => {
  it.each([
    ["\u201Chello\u201D \u201Elow\u201F \u2033 \u2036", '"hello" "low" " "'],
    ["\u2018a\u2019 \u201Ab\u201B \u2032 \u2035", "'a' 'b' ' '"],
    ["a\u2013b\u2014c", "a-b-c"],
    ["\u2026", "..."],
    ["echo \u201C$(date +%s)\u201D \u2014 done\u2026", 'echo "$(date +%s)" - done...'],
    ["Grüße, café, naïve, Ærø, 東京", "Grüße, café, naïve, Ærø, 東京"],
    ["\u00AB\u00BB \u2212 \u2010", "\u00AB\u00BB \u2212 \u2010"],
    ["plain ascii 'x' \"y\" - ...", "plain ascii 'x' \"y\" - ..."],
    ["", ""],
  ])("%j becomes %j", (input, expected) => {
    expect(normalizeTypography(input)).toBe(expected);
  });
});
