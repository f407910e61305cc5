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
      "{{folder}} no longer leads to the folder Zelvanor had open, so nothing was saved. Nothing is saved there until you choose the folder again in Settings or restart Zelvanor. If you moved the folder, move it back first.",
  },
  folderMissing: {
    title: "Data folder not found",
    description:
      "{{folder}} is missing, so your workspace is not shown and nothing is saved. Connect its drive or move the folder back and restart Zelvanor, or choose it again under Settings › Data Directory.",
  },
};
