export default {
  subtitle: "Recent auto-KPI fetches (Bash & HTTP). Max 500 entries.",
  filterAll: "All",
  filterSuccess: "Success",
  filterError: "Errors",
  allKPIs: "All KPIs",
  allSources: "All sources",
  empty: "No fetch log entries yet.",
  emptyFiltered: "No entries match this filter.",
  clear: "Clear",
  clearConfirm: "Clear the entire fetch log?",
  clearTitle: "Clear log",
  valueLabel: "Value: {{value}}",
};
