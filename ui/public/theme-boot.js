// Runs as a classic script before the first paint, so a light-theme user never sees a dark
// flash. The bootstrap's setThemePreference takes over moments later and follows changes.
(function () {
  var root = document.documentElement;
  try {
    var stored = window.localStorage.getItem("zelvanor-theme");
    var preference = stored ? stored : "system";
    var theme =
      preference === "system"
        ? window.matchMedia("(prefers-color-scheme: dark)").matches
          ? "dark"
          : "light"
        : preference;
    root.setAttribute("data-theme", theme);
  } catch {
    root.setAttribute("data-theme", "dark");
  }
})();
