#pragma once
// For bench/startup.sh: a script injected at document start that prints the wall-clock time
// of the first frame showing the page. The application and the bare host of the bench share
// it, so both are measured the same way.

namespace zelvanor::host {

inline constexpr const char* kStartupProbe = R"js(
document.addEventListener("readystatechange", function () {
  if (document.readyState === "interactive") window.__zelvanorScriptStart = performance.now();
});
new MutationObserver(function (_, observer) {
  var root = document.getElementById("root");
  if (!root || !root.firstElementChild) return;
  observer.disconnect();
  requestAnimationFrame(function () {
    console.log("[bench] first-render " + Date.now() + " navigation-start " +
                Math.round(performance.timeOrigin) + " script-start " +
                Math.round(performance.timeOrigin + (window.__zelvanorScriptStart || 0)));
  });
}).observe(document, { childList: true, subtree: true });
)js";

}  // namespace zelvanor::host
