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

void Promise.all([import("./shell/bootstrap"), hooks]).then(([{ bootstrap }]) => bootstrap(config));
