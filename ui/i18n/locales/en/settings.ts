// The frame's update toast and the import dialog; the settings page brings the rest of its texts.
export default {
  update: {
    foundTitle: "Update available",
    foundBody: "Version {{version}} is ready to install.",
    viewAction: "View",
  },
  // import dialog
  importDialogTitle: "Import",
  importWillAdd: "Will be added",
  importNoNewItems: "Nothing new to add — only conflicts to resolve.",
  importConflictsPending:
    "{{count}} item(s) already exist. You'll decide for each one whether to keep your version or replace it.",
  importReviewConflicts: "Resolve conflicts ({{count}})",
  importApplyNow: "Import",
  importApplying: "Importing…",
  importItemKPIs: "KPIs",
  importItemConnections: "Connections",
  importItemEntries: "Entries",
  importItemProjects: "Projects",
  importItemAlerts: "Alerts",
  importConflictStep: "Conflict {{current}} of {{total}}",
  importConflictKindKPI: "KPI",
  importConflictKindConnection: "Connection",
  importConflictQuestion:
    "This {{kind}} already exists. Keep your version or replace it with the imported one?",
  importColLocal: "Your version",
  importColIncoming: "Imported version",
  importKeepAllRest: "Keep all remaining",
  importKeepLocal: "Keep local",
  importReplace: "Replace",
  importFailed: "Import failed",
  importFieldName: "Name",
  importFieldTarget: "Target",
  importFieldSource: "Source",
  importFieldConnector: "Connector",
  importFieldParameters: "Parameters",
};
