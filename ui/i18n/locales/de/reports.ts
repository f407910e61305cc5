export default {
  title: "Wochenrückblick",
  print: "Drucken / Als PDF speichern",
  empty: "Noch keine KPIs — lege welche an, um einen Rückblick zu erzeugen.",
  target: "Ziel",
  noData: "Keine Daten",
  noChange: "—",
  vs7dAgo: "vs. vor 7 Tagen",
  footer: "Erstellt mit Zelvanor.",
};
