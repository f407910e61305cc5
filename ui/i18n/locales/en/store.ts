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
  changing:
    "{{name}} is being changed by another program, so nothing was saved. Try again in a moment.",
  folderMoved: {
    title: "Folder moved or replaced",
    description:
      "{{folder}} no longer leads to the folder Zelvanor had open, so nothing was saved. Zelvanor now uses what is at that path. If you moved the folder, move it back or choose it again in Settings.",
  },
};
