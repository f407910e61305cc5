export default {
  dashboard: "Dashboard",
  projects: "Projekte",
  entry: "Tägliche Erfassung",
  reports: "Berichte",
  logs: "Fetch-Log",
  appSettings: "App-Einstellungen",
  navigation: "Navigation",
};
