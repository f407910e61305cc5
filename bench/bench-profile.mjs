// A fresh profile for a benchmark: onboarding done, so the page comes up on the plain frame.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome } from "../tests/e2e/harness.mjs";

/** The profile and its data root, with the given files (name → text) written into the root. */
export function benchProfile(files = {}) {
  const profile = makeHome();
  const root = join(profile.dataDir, "zelvanor");
  mkdirSync(root, { recursive: true });
  const config = { version: "1.0.8", onboardingCompleted: true, tourCompleted: true };
  writeFileSync(join(root, "config.json"), JSON.stringify(config));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(root, name), text);
  return { profile, root };
}
