// The profile every data benchmark starts from: onboarding done, so the page comes up on the
// plain dashboard, and the generated large workspace in the default data folder.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { generateWorkspace } from "./generate-workspace.mjs";

/** Fills the profile's app-data folder; answers the workspace's size. */
export function writeBenchWorkspace(profile) {
  const appData = join(profile.dataDir, "zelvanor");
  mkdirSync(appData, { recursive: true });
  writeFileSync(
    join(appData, "config.json"),
    JSON.stringify({
      version: "1.0.8",
      firstLaunchAt: "2024-01-01T08:00:00.000Z",
      onboardingCompleted: true,
      tourCompleted: true,
    }),
  );
  return generateWorkspace(appData);
}
