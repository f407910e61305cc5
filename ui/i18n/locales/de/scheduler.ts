export default {
  autoKPIFailed: "Auto-KPI fehlgeschlagen",
  viewDetails: "Details ansehen",
  notificationTitle: "Zelvanor",
  reminderBody: "Du hast die heutigen KPIs noch nicht erfasst.",
};
