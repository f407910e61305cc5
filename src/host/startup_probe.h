#pragma once
// For bench/startup.sh: a script injected at document start that prints the wall-clock time
// of the first frame showing the page, and of each frame in which more dashboard cards show
// their value and sparkline (so the bench can take the frame where all of them do). The
// application and the bare host of the bench share it, so both are measured the same way.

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
// "frame-render": the first frame in which #root holds more than the document's still
// skeleton of the frame, i.e. the first one React rendered.
new MutationObserver(function (_, observer) {
  if (!document.querySelector('#root > :not([data-slot="start-skeleton"])')) return;
  observer.disconnect();
  requestAnimationFrame(function () {
    console.log("[bench] frame-render " + Date.now());
  });
}).observe(document, { childList: true, subtree: true });
(function () {
  var shown = 0;
  var pending = false;
  function drawnCards() {
    var count = 0;
    var cards = document.querySelectorAll('[data-slot="kpi-card"]');
    for (var i = 0; i < cards.length; i++) {
      var value = cards[i].querySelector('[data-slot="kpi-value"]');
      if (value && value.textContent && cards[i].querySelector('[data-slot="kpi-sparkline"] svg path'))
        count++;
    }
    return count;
  }
  new MutationObserver(function () {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () {
      pending = false;
      var count = drawnCards();
      if (count <= shown) return;
      shown = count;
      console.log("[bench] cards " + Date.now() + " " + count);
    });
  }).observe(document, { childList: true, subtree: true, characterData: true });
})();
)js";

}  // namespace zelvanor::host
