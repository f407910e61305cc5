export default {
  welcome: {
    title: "Willkommen bei Zelvanor",
    subtitle: "Eine 30-Sekunden-Tour, bevor es losgeht",
    paragraph1:
      "Zelvanor verfolgt die Zahlen, die du bewegen willst — Umsatz, Anmeldungen, Churn, alles, was eine Kennzahl pro Tag ist. Du wählst ein Ziel und einen Zeitraum, und Zelvanor zeigt dir, ob der heutige Wert vor oder hinter der geraden Linie zu diesem Ziel liegt.",
    paragraph2:
      "KPIs gibt es in zwei Sorten: manuelle, die du selbst einträgst, und automatische, die nach Zeitplan von einem Shell-Befehl oder HTTP-Endpoint abgerufen werden. Du kannst manuell starten und später umstellen — Auto-KPIs laufen nur in der Mac-App.",
    paragraph2Local:
      "KPIs gibt es in zwei Sorten: manuelle, die du selbst einträgst, und automatische, die nach Zeitplan von einem Shell-Befehl oder HTTP-Endpoint abgerufen werden. Du kannst manuell starten und später umstellen — Auto-KPIs laufen direkt hier in der Desktop-App.",
    paragraph3:
      "Die Linie „Ideal heute“ ist Zelvanors Kernidee: Wenn du 120 Verkäufe im Monat anpeilst und heute Tag 10 ist, liegt das Ideal bei 40. Grün heißt, du bist voraus, Rot heißt, du liegst zurück. Das ist das ganze Produkt.",
  },
  language: {
    title: "Wähle deine Sprache",
    subtitle: "Du kannst sie später in den App-Einstellungen ändern",
    hint: "Die Änderung gilt sofort, so siehst du den nächsten Schritt schon in der gewählten Sprache.",
  },
  firstKpi: {
    title: "Dein erster KPI",
    subtitle: "Fang mit einer Kennzahl an — weitere kannst du jederzeit anlegen",
    hint: "Vorerst unternehmensweit und manuell. Projekte, Automatisierung und eigene Zeiträume kannst du später in den Einstellungen ergänzen.",
  },
  nav: {
    back: "Zurück",
    next: "Weiter",
    finish: "KPI erstellen",
  },
  orTemplate: "Oder starte mit einem fertigen Paket:",
  done: {
    toast: "Dein erster KPI ist bereit — trag ihn jeden Tag unter Tägliche Erfassung ein.",
  },
  tour: {
    step: "{{current}} / {{total}}",
    next: "Weiter",
    back: "Zurück",
    skip: "Überspringen",
    done: "Fertig",
    sidebarTitle: "Deine Navigation",
    sidebarBody:
      "Alles ist einen Klick entfernt — Dashboard, Eintragen, Projekte, Berichte und Einstellungen.",
    addKpiTitle: "KPI anlegen",
    addKpiBody:
      "Leg KPIs direkt dort an, wo sie hingehören — der „+ KPI“-Button fügt eine zu dieser Sektion hinzu.",
    entryTitle: "Werte eintragen",
    entryBody:
      "Unter „Eintragen“ trägst du die heutigen Werte deiner KPIs ein — in Sekunden erledigt.",
    projectsTitle: "Mit Projekten bündeln",
    projectsBody:
      "Fasse zusammengehörige KPIs in Projekten zusammen, damit dein Dashboard aufgeräumt bleibt.",
    settingsTitle: "Mach es zu deinem",
    settingsBody:
      "Theme, Diagnose und Feedback findest du hier — und du kannst diese Tour jederzeit neu starten.",
  },
};
