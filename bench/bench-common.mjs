// What the benchmarks share: a fresh profile holding the generated large workspace, and
// the summary of a series of timings.
import { join } from "node:path";
import { makeHome } from "../tests/e2e/harness.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

/** A fresh profile (onboarding and tour done, as `makeHome` writes it) with the large workspace. */
export function makeBenchProfile(options) {
  const profile = makeHome();
  return { profile, size: generateWorkspace(join(profile.dataDir, "zelvanor"), options) };
}

export function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {
    median: at(0.5),
    min: sorted[0],
    max: sorted[sorted.length - 1],
    p10: at(0.1),
    p90: at(0.9),
  };
}

/** `stats` as text, in milliseconds with `digits` decimals. */
export function fmt(s, digits = 1) {
  const ms = (value) => value.toFixed(digits);
  return (
    `median ${ms(s.median)} ms (min ${ms(s.min)}, p10 ${ms(s.p10)}, ` +
    `p90 ${ms(s.p90)}, max ${ms(s.max)})`
  );
}
