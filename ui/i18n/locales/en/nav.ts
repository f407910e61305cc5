export default {
  dashboard: "Dashboard",
  projects: "Projects",
  entry: "Daily Entry",
  reports: "Reports",
  logs: "Fetch Log",
  appSettings: "App Settings",
  navigation: "Navigation",
};
