// So far the frame's update toast, the refresh button's tooltip and the language choice; the settings page brings the rest of its texts.
export default {
  language: "Language",
  language_auto: "System",
  language_de: "Deutsch",
  language_en: "English",
  fetchAutoKPIs: "Refresh Auto KPIs",
  update: {
    foundTitle: "Update available",
    foundBody: "Version {{version}} is ready to install.",
    viewAction: "View",
  },
};
