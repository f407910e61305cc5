// So far only the frame's update toast; the settings page brings the rest of its texts.
export default {
  backToDashboard: "Back to Dashboard",
  update: {
    foundTitle: "Update available",
    foundBody: "Version {{version}} is ready to install.",
    viewAction: "View",
  },
};
