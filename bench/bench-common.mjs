// What the benchmarks share: a fresh profile holding the generated large workspace, and
// the summary of a series of timings.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome } from "../tests/e2e/harness.mjs";
import { generateWorkspace } from "./generate-workspace.mjs";

/** A fresh profile with the large workspace; onboarding and tour are done. */
export function makeBenchProfile() {
  const profile = makeHome();
  const appData = join(profile.dataDir, "zelvanor");
  mkdirSync(appData, { recursive: true });
  // Onboarding done: the page comes up on the plain dashboard.
  writeFileSync(
    join(appData, "config.json"),
    JSON.stringify({
      version: "1.0.8",
      firstLaunchAt: "2024-01-01T08:00:00.000Z",
      onboardingCompleted: true,
      tourCompleted: true,
    }),
  );
  return { profile, size: generateWorkspace(appData) };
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

export const fmt = (s) =>
  `median ${s.median.toFixed(1)} ms (min ${s.min.toFixed(1)}, p10 ${s.p10.toFixed(1)}, ` +
  `p90 ${s.p90.toFixed(1)}, max ${s.max.toFixed(1)})`;
