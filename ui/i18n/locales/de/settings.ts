// The frame's update toast and the import dialog; the settings page brings the rest of its texts.
export default {
  update: {
    foundTitle: "Update verfügbar",
    foundBody: "Version {{version}} ist bereit zur Installation.",
    viewAction: "Ansehen",
  },
  // import dialog
  importDialogTitle: "Import",
  importWillAdd: "Wird hinzugefügt",
  importNoNewItems: "Nichts Neues hinzuzufügen — nur Konflikte zu klären.",
  importConflictsPending:
    "{{count}} Element(e) gibt es schon. Du entscheidest jeweils, ob deine Version bleibt oder ersetzt wird.",
  importReviewConflicts: "Konflikte klären ({{count}})",
  importApplyNow: "Importieren",
  importApplying: "Wird importiert…",
  importItemKPIs: "KPIs",
  importItemConnections: "Verbindungen",
  importItemEntries: "Einträge",
  importItemProjects: "Projekte",
  importItemAlerts: "Warnungen",
  importConflictStep: "Konflikt {{current}} von {{total}}",
  importConflictKindKPI: "KPI",
  importConflictKindConnection: "Verbindung",
  importConflictQuestion:
    "Diese(s) {{kind}} gibt es schon. Deine Version behalten oder durch die importierte ersetzen?",
  importColLocal: "Deine Version",
  importColIncoming: "Importierte Version",
  importKeepAllRest: "Alle übrigen behalten",
  importKeepLocal: "Lokale behalten",
  importReplace: "Ersetzen",
  importFailed: "Import fehlgeschlagen",
  importFieldName: "Name",
  importFieldTarget: "Ziel",
  importFieldSource: "Quelle",
  importFieldConnector: "Connector",
  importFieldParameters: "Parameter",
};
