// So far only the frame's update toast and the refresh button's tooltip; the settings page brings the rest of its texts.
export default {
  fetchAutoKPIs: "Auto-KPIs aktualisieren",
  update: {
    foundTitle: "Update verfügbar",
    foundBody: "Version {{version}} ist bereit zur Installation.",
    viewAction: "Ansehen",
  },
};
