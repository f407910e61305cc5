import { gatherHintAhead } from "../settings/hints/pick-hint";
import { loadDashboardAhead } from "../store/kpi-enrichment";
import { checkEntriesFolderAtStart } from "../store/legacy-day-files";

/**
 * The dashboard's loads at the start (the history read is the longest wait of the start), sent
 * once the settings are read (their data folder is among them), before the frame's code is
 * compiled: the host reads while that code compiles and the frame renders. The check of the
 * entries folder goes first: its listing waits for the host's index of the folder, which the
 * loads' listings need too. The hint's reads go before the loads' many files: the dashboard's
 * groups wait for the hint. Unreadable settings send nothing.
 */
export function startDashboardLoads(settings: Promise<unknown>): Promise<void> {
  return settings.then(
    () => {
      checkEntriesFolderAtStart();
      gatherHintAhead();
      loadDashboardAhead();
    },
    () => undefined,
  );
}
