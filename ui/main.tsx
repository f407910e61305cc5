import "./styles.css";
import { bootstrap } from "./shell/bootstrap";
import "./store/automation-hooks";
import "./automation/automation-hooks";
import { reportUnhandledRejection, suppressContextMenu } from "./shell/window-guards";

window.addEventListener("contextmenu", suppressContextMenu);
window.addEventListener("unhandledrejection", reportUnhandledRejection);

void bootstrap();
