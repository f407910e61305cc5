// So far only the frame's update toast and the refresh button's tooltip; the settings page brings the rest of its texts.
export default {
  fetchAutoKPIs: "Refresh Auto KPIs",
  update: {
    foundTitle: "Update available",
    foundBody: "Version {{version}} is ready to install.",
    viewAction: "View",
  },
};
