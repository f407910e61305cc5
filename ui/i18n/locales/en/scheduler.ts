export default {
  autoKPIFailed: "Auto-KPI failed",
  viewDetails: "View details",
  notificationTitle: "Zelvanor",
  reminderBody: "You haven't recorded today's KPIs yet.",
};
