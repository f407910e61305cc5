// So far the frame's update toast, the refresh button's tooltip and the language choice; the settings page brings the rest of its texts.
export default {
  language: "Sprache",
  language_auto: "System",
  language_de: "Deutsch",
  language_en: "English",
  fetchAutoKPIs: "Auto-KPIs aktualisieren",
  update: {
    foundTitle: "Update verfügbar",
    foundBody: "Version {{version}} ist bereit zur Installation.",
    viewAction: "Ansehen",
  },
};
