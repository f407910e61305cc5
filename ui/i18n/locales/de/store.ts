// Meldungen zu den Dateien des Arbeitsbereichs.
export default {
  movedAside: {
    title: "{{name}} konnte nicht gelesen werden",
    description:
      "Die Datei wurde unverändert beiseitegelegt und als {{copy}} aufbewahrt. An ihre Stelle tritt eine neue Datei {{name}}.",
  },
  missing: {
    kpi: "Diese KPI gibt es nicht mehr. Sie wurde vielleicht an anderer Stelle gelöscht oder geändert.",
    project:
      "Dieses Projekt gibt es nicht mehr. Es wurde vielleicht an anderer Stelle gelöscht oder geändert.",
    entry:
      "Diesen Wert gibt es nicht mehr. Er wurde vielleicht an anderer Stelle gelöscht oder geändert.",
  },
  changing:
    "{{name}} wird gerade von einem anderen Programm geändert, daher wurde nichts gespeichert. Versuche es gleich noch einmal.",
  folderMoved: {
    title: "Ordner verschoben oder ersetzt",
    description:
      "{{folder}} führt nicht mehr zu dem Ordner, den Zelvanor geöffnet hatte, daher wurde nichts gespeichert. Zelvanor verwendet jetzt, was unter diesem Pfad liegt. Wenn du den Ordner verschoben hast, verschiebe ihn zurück oder wähle ihn in den Einstellungen erneut.",
  },
};
