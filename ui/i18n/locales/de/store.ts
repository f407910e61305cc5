// Meldungen zu den Dateien des Arbeitsbereichs.
export default {
  movedAside: {
    title: "{{name}} konnte nicht gelesen werden",
    description:
      "Die Datei wurde unverändert beiseitegelegt und als {{copy}} aufbewahrt. An ihre Stelle tritt eine neue Datei {{name}}.",
  },
};
