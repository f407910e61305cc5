export default {
  common: {
    dismiss: "Schließen",
  },
  discoverProjects: {
    title: "Gruppiere deine KPIs in Projekte",
    body: "Du trackst schon einige Kennzahlen — mit Projekten siehst du, welche zusammengehören.",
    action: "Projekt anlegen",
  },
  discoverAutoKpis: {
    title: "Automatisiere deine KPI-Erfassung",
    body: "Zelvanor kann Zahlen per Shell-Befehl oder HTTP-Endpoint nach Zeitplan holen — Schluss mit dem Handeintrag für Metriken, die deine Tools längst kennen.",
    action: "Auto-KPIs einrichten",
  },
  enableReminder: {
    title: "Vergiss keinen Check-in mehr",
    body: "Aktiviere die tägliche Erinnerung, damit Zelvanor dich anstößt, wenn die heutigen KPIs noch nicht erfasst sind.",
    action: "Erinnerungen aktivieren",
  },
  enableLaunchAtLogin: {
    title: "Zelvanor beim Login starten",
    body: "Zelvanor läuft im Hintergrund weiter, damit Auto-KPIs zuverlässig nach Zeitplan gefetcht werden — auch wenn du die App nicht öffnest.",
    action: "Autostart aktivieren",
  },
  tryICloudSync: {
    title: "Zwischen deinen Macs synchronisieren",
    body: "Leg Zelvanors Daten in einem iCloud-Drive-Ordner ab, um KPIs auf mehreren Geräten synchron zu halten.",
    action: "Datenordner konfigurieren",
  },
};
