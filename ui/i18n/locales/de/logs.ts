export default {
  subtitle: "Jüngste Auto-KPI-Abrufe (Bash & HTTP). Maximal 500 Einträge.",
  filterAll: "Alle",
  filterSuccess: "Erfolg",
  filterError: "Fehler",
  allKPIs: "Alle KPIs",
  allSources: "Alle Quellen",
  empty: "Noch keine Fetches protokolliert.",
  emptyFiltered: "Keine Einträge für diesen Filter.",
  clear: "Leeren",
  clearConfirm: "Das gesamte Fetch-Log leeren?",
  clearTitle: "Log leeren",
  valueLabel: "Wert: {{value}}",
};
