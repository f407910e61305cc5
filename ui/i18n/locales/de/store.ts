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
      "{{folder}} führt nicht mehr zu dem Ordner, den Zelvanor geöffnet hatte, daher wurde nichts gespeichert. Dort wird nichts gespeichert, bis du den Ordner in den Einstellungen erneut wählst oder Zelvanor neu startest. Wenn du den Ordner verschoben hast, verschiebe ihn zuerst zurück.",
  },
  folderMissing: {
    title: "Datenordner nicht gefunden",
    description:
      "{{folder}} fehlt, daher wird dein Arbeitsbereich nicht angezeigt und nichts gespeichert. Schließe sein Laufwerk an oder verschiebe den Ordner zurück und starte Zelvanor neu, oder wähle ihn unter Einstellungen › Datenordner erneut.",
  },
};
