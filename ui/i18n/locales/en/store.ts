// Messages about the workspace's own files.
export default {
  movedAside: {
    title: "Could not read {{name}}",
    description:
      "The file was set aside unchanged and kept as {{copy}}. A new {{name}} takes its place.",
  },
  missing: {
    kpi: "This KPI no longer exists. It may have been deleted or changed elsewhere.",
    project: "This project no longer exists. It may have been deleted or changed elsewhere.",
    entry: "This value no longer exists. It may have been deleted or changed elsewhere.",
  },
};
