import "./styles.css";
import { loadConfigForStart } from "./store/config-store";
import { reportUnhandledRejection, suppressContextMenu } from "./shell/window-guards";

// The entry holds only what starts the first screen's waits: the settings read goes to the
// host while the frame's code (React, the router, the texts) is still being compiled. The
// page's build preloads the frame's chunks beside this one.

window.addEventListener("contextmenu", suppressContextMenu);
window.addEventListener("unhandledrejection", reportUnhandledRejection);

const config = loadConfigForStart();
// The frame handles a failed read; until it has loaded, the failure must not count as unhandled.
config.catch(() => undefined);
// Test and benchmark hooks, only under WebDriver: the frame waits for them, so a journey that
// sees the page finds them too.
const hooks =
  window.__ZELVANOR_AUTOMATION__ === true
    ? Promise.all([import("./store/automation-hooks"), import("./automation/automation-hooks")])
    : null;

// On "/" the dashboard's history read is the longest wait of the start: it goes out now, and
// the dashboard's loaders join it while it is in flight (the host lists and reads the files
// on its workers meanwhile).
if (window.location.pathname === "/") {
  void Promise.all([import("./store/entry-files"), import("./store/kpi-enrichment")])
    .then(([files, kpis]) => files.readNewestEntryDays(kpis.HISTORY_DAYS))
    .catch(() => undefined);
}

void Promise.all([import("./shell/bootstrap"), hooks]).then(([{ bootstrap }]) => bootstrap(config));
