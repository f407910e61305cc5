#pragma once
// For bench/startup.sh: a script injected at document start that prints the wall-clock time
// of the first frame showing the page, and of each frame in which more dashboard cards show
// their value and sparkline (so the bench can take the frame where all of them do), and more
// of those whose place lies in the window as it opened (the first screen of cards). The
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
  var shownOnFirstScreen = 0;
  var pending = false;
  // Where the element's box lies in the page, without the entrance's transforms.
  function pageTop(element) {
    var top = 0;
    for (var e = element; e; e = e.offsetParent) top += e.offsetTop;
    return top;
  }
  function drawnCards() {
    var count = 0;
    var cards = document.querySelectorAll('[data-slot="kpi-card"]');
    var drawn = [];
    for (var i = 0; i < cards.length; i++) {
      var value = cards[i].querySelector('[data-slot="kpi-value"]');
      if (value && value.textContent && cards[i].querySelector('[data-slot="kpi-sparkline"] svg path'))
        drawn.push(cards[i]);
    }
    return drawn;
  }
  new MutationObserver(function () {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () {
      pending = false;
      var now = Date.now();
      var drawn = drawnCards();
      if (drawn.length <= shown) return;
      shown = drawn.length;
      console.log("[bench] cards " + now + " " + drawn.length);
      var onFirstScreen = 0;
      for (var i = 0; i < drawn.length; i++)
        if (pageTop(drawn[i]) < window.innerHeight) onFirstScreen++;
      if (onFirstScreen <= shownOnFirstScreen) return;
      shownOnFirstScreen = onFirstScreen;
      console.log("[bench] first-screen-cards " + now + " " + onFirstScreen);
    });
  }).observe(document, { childList: true, subtree: true, characterData: true });
})();
)js";

}  // namespace zelvanor::host
