import "./styles.css";
import { detectInitialLanguage } from "./i18n/language";
import { loadTexts } from "./i18n/resources";
import { loadConfigForStart } from "./store/config-store";
import { reportUnhandledRejection, suppressContextMenu } from "./shell/window-guards";

// The entry holds only what starts the first screen's waits: the settings read goes to the
// host while the frame's code (React, the router) is still being compiled. The
// page's build preloads the frame's chunks beside this one.

window.addEventListener("contextmenu", suppressContextMenu);
window.addEventListener("unhandledrejection", reportUnhandledRejection);

const config = loadConfigForStart();
// The frame handles a failed read; until it has loaded, the failure must not count as unhandled.
config.catch(() => undefined);
// The active language's texts load beside the frame's code (the other language only when the
// user switches); the frame's start takes the same load. A failure is the frame's to report.
config
  .then(
    ({ language }) => detectInitialLanguage(language),
    () => detectInitialLanguage(),
  )
  .then(loadTexts)
  .catch(() => undefined);
// Test and benchmark hooks, only under WebDriver: the frame waits for them, so a journey that
// sees the page finds them too.
const hooks =
  window.__ZELVANOR_AUTOMATION__ === true
    ? Promise.all([import("./store/automation-hooks"), import("./automation/automation-hooks")])
    : null;

void Promise.all([import("./shell/bootstrap"), hooks]).then(([{ bootstrap }]) => bootstrap(config));
