// So far only the frame's update toast; the settings page brings the rest of its texts.
export default {
  update: {
    foundTitle: "Update verfügbar",
    foundBody: "Version {{version}} ist bereit zur Installation.",
    viewAction: "Ansehen",
  },
};
