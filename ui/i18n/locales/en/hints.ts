export default {
  common: {
    dismiss: "Dismiss",
  },
  discoverProjects: {
    title: "Group your KPIs into projects",
    body: "You already track a handful of metrics — projects help you see which ones belong together.",
    action: "Create a project",
  },
  discoverAutoKpis: {
    title: "Automate your KPI fetching",
    body: "Zelvanor can fetch numbers from shell commands or HTTP endpoints on a schedule — no more manual entry for metrics your tools already know.",
    action: "Set up auto KPIs",
  },
  enableReminder: {
    title: "Never forget to check in",
    body: "Turn on daily reminders so Zelvanor pings you when today's KPIs haven't been entered yet.",
    action: "Enable reminders",
  },
  enableLaunchAtLogin: {
    title: "Launch Zelvanor at login",
    body: "Keep Zelvanor running in the background so auto-KPIs fetch on schedule even when you forget to open the app.",
    action: "Enable autostart",
  },
  tryICloudSync: {
    title: "Sync across your Macs",
    body: "Point Zelvanor at an iCloud Drive folder to keep KPIs in sync between your devices.",
    action: "Configure data directory",
  },
};
