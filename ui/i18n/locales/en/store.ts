// Messages about the workspace's own files.
export default {
  movedAside: {
    title: "Could not read {{name}}",
    description:
      "The file was set aside unchanged and kept as {{copy}}. A new {{name}} takes its place.",
  },
};
