import "./styles.css";
import { detectInitialLanguage } from "./i18n/language";
import { loadTexts } from "./i18n/resources";
import { loadConfigForStart } from "./store/config-store";
import { reportUnhandledRejection, suppressContextMenu } from "./shell/window-guards";

// The entry holds only what starts the first screen's waits: the settings read, then on "/"
// the dashboard's loads (a small chunk the page's build preloads beside this one), and only
// then the frame's code (React, the router): compiling it holds the page's thread for tens of
// milliseconds, and the settings' reply, and with it the loads, would wait behind it.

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
    ? Promise.all([import("./app/automation-hooks"), import("./automation/automation-hooks")])
    : null;

const loadsSent =
  window.location.pathname === "/"
    ? import("./app/start-loads")
        .then(({ startDashboardLoads }) => startDashboardLoads(config))
        .catch(() => undefined)
    : Promise.resolve();

void Promise.all([loadsSent.then(() => import("./app/bootstrap")), hooks]).then(([{ bootstrap }]) =>
  bootstrap(config),
);
